// Runs the real gallop-config-server binary: what it serves, what it refuses, how it stops.
#ifdef GALLOP_CONFIG_SERVER

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/net/HttpClient.h"
#include "support/RunGallop.h"

// Starts the config server as a child process, sends it requests over loopback and checks answers,
// exit statuses and the request log it writes to stderr. The fixture builds a temporary folder
// tree, and its Start launches the server and learns the port from the first stdout line. Requests
// go through HttpClient, or over a plain socket where the exact request target or the raw headers
// matter. Tests that read the request log end the server first, so that the log is complete. One
// test also plays the real game twice against it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as "", the same as an empty one, so callers see
// a failed text check rather than an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server as a child process: stdout on a pipe (its first line names the address), stderr in a file.
class ServerProcess {
public:
    // The pipe is made before the spawn and stays with this object as stdout_. The child gets its
    // write end as stdout and starts with a freshly truncated stderr file, so several processes
    // can use the same path one after another without seeing older text.
    explicit ServerProcess(const std::vector<std::string>& args, fs::path stderrPath)
        : stderrPath_(std::move(stderrPath)) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child has no use for the read end; only the parent reads.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{GALLOP_CONFIG_SERVER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv holds pointers into the strings of `all`, so `all` must be complete before this
        // loop and stay alive until posix_spawn returns. The null pointer after the loop ends the
        // list, as exec requires.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, GALLOP_CONFIG_SERVER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's copy of the write end is closed by now. If it stayed open, a server that
        // exits early would never give end of file, and FirstLine would sit out its timeout
        // instead of returning at once.
        stdout_ = out[0];
        // posix_spawn returns an error number instead of setting errno, so any nonzero value is a
        // failure. The check waits until the file actions and the write end have been released.
        if (failed) throw std::runtime_error("cannot start " GALLOP_CONFIG_SERVER);
    }

    // A server no test has ended is killed without ceremony and then reaped, so no zombie is left.
    // After a successful Finish pid_ is 0 and only the pipe is closed.
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(stdout_);
    }

    // The first stdout line, or "" if none came within 10 s.
    std::string FirstLine() {
        std::string line;
        // Bytes are read singly so nothing past the newline is consumed. The 10 s limit applies to
        // the wait for one byte, not to the line as a whole. End of file or a timeout ends the
        // loop too, returning whatever has arrived; the newline itself is dropped.
        pollfd p{stdout_, POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    // Sends a signal (0: none) and returns the exit status, or -1 for a death by signal or no exit in 10 s.
    int Finish(int signal) {
        // Do not send a signal again after a Finish that saw the exit: pid_ is 0 then, and kill
        // with pid 0 addresses the caller's whole process group.
        if (signal) ::kill(pid_, signal);
        int status = 0;
        // Polls without blocking, 1000 times with 10 ms between, which makes the 10 s limit; a
        // server that hangs fails the test instead of stalling the run.
        for (int i = 0; i < 1000; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child has been reaped and the system may reuse its number, so the destructor
                // must not signal it.
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10000);
        }
        return -1;
    }

    std::string Stderr() const { return ReadFile(stderrPath_); }

private:
    pid_t pid_ = 0;
    int stdout_ = -1;
    fs::path stderrPath_;
};

// The status line and headers the server answers to a request line sent as is, dot segments and all
// (curl would tidy them away before sending).
std::string RawHead(int port, const std::string& target, const std::string& method = "GET") {
    // The request asks for Connection: close, so the read loop ends when the server closes its
    // side, not after a keep-alive wait. A failed connect or an incomplete write leaves the reply
    // empty.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) reply.append(buffer, n);
        }
    }
    ::close(fd);
    // The +2 keeps the CRLF of the last header, so a search for "\r\nName: value\r\n" works for
    // that header as well. Without a blank line find gives npos, and npos + 2 wraps to 1, so at
    // most one character is returned and the callers' checks fail.
    return reply.substr(0, reply.find("\r\n\r\n") + 2);
}

std::string RawStatusLine(int port, const std::string& target) {
    const std::string head = RawHead(port, target);
    return head.substr(0, head.find("\r\n"));
}

// Runs the game in steps of half a second until its log shows a line starting with `until` (about 10 s
// at most), then lets its start-up routine end and quits; the log lines it saw.
std::vector<std::string> PlayUntilLogged(const std::string& dataDir, const std::string& configUrl,
                                         const std::string& until) {
    // Runs that share a dataDir share what the game stored there, which lets a second run start
    // from the first one's files.
    GallopSession game(
        {"--headless", "--data-dir", dataDir, "--config-url", configUrl, "--keep-log", "--script", "-"});
    std::vector<std::string> log;
    auto seen = [&] {
        for (const auto& line : log)
            if (line.starts_with(until)) return true;
        return false;
    };
    // 200 rounds with a 50 ms sleep give the real-time limit of about 10 s. The sleep leaves the
    // downloads real time to proceed between the steps.
    for (int i = 0; i < 200 && !seen(); ++i) {
        game.Send("wait 0.5");
        game.Send("print log");
        // Exactly one line is read for one "print log", and it must be a JSON array of strings; a
        // further command that replies would need its own ReadLine to stay in step.
        for (const auto& line : nlohmann::json::parse(game.ReadLine()))
            log.push_back(line.get<std::string>());
        ::usleep(50000);
    }
    EXPECT_TRUE(seen()) << "never logged: " << until;
    game.Send("wait 3");
    game.Send("quit");
    EXPECT_EQ(game.Finish(), 0);
    return log;
}

// Owns the temporary tree and the server. The served folder is a child of dir, with secret.txt and
// the server's stderr.txt beside it, so a single step up from the root would reach a real file.
class ConfigServerTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/gallop-config-server-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        dir = pattern;
        fs::create_directories(dir / "root" / "desert-rally");
        std::ofstream(dir / "root" / "gameMeta.json") << R"({"version": 4})";
        std::ofstream(dir / "root" / "desert-rally" / "icon.png") << "not really a png";
        // The known length, 3000 bytes, is what the download test compares with.
        std::ofstream(dir / "root" / "desert-rally" / "video.mp4") << std::string(3000, 'v');
        std::ofstream(dir / "secret.txt") << "outside the root";
    }

    void TearDown() override {
        // The client is shut down before the files go. A server still running outlives this call:
        // it is killed when the fixture is destroyed, after the folder has been removed.
        HttpClient::Shutdown();
        fs::remove_all(dir);
    }

    // Starts the server on a free port over root; the base URL, or "" when it did not come up.
    std::string Start(const fs::path& root) {
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--root", root.string(), "--port", "0"}, dir / "stderr.txt");
        const std::string line = server->FirstLine();
        const size_t at = line.find("http://127.0.0.1:");
        if (at == std::string::npos) return "";
        port = std::stoi(line.substr(at + 17));
        return line.substr(at, line.size() - at - 1);  // without the trailing '/'
    }

    fs::path dir;
    std::unique_ptr<ServerProcess> server;
    int port = 0;
};

}  // namespace

TEST_F(ConfigServerTest, ServesFilesWithTheirTypesAndAnswersHead) {
    const std::string base = Start(dir / "root");
    ASSERT_NE(base, "") << server->Stderr();
    HttpClient& client = HttpClient::Instance();

    auto document = client.Get(base + "/gameMeta.json");
    const HttpResult& d = client.Wait(*document);
    EXPECT_TRUE(d.success) << d.error;
    EXPECT_EQ(d.body, R"({"version": 4})");

    auto video = client.Get(base + "/desert-rally/video.mp4", HttpBodyKind::Video);
    EXPECT_EQ(client.Wait(*video).body.size(), 3000u);

    auto head = client.Head(base + "/desert-rally/video.mp4");
    EXPECT_EQ(client.Wait(*head).status, 200);
    // A HEAD answer has the status of the GET but no body.
    EXPECT_EQ(head->Result().body, "");

    const struct {
        const char* path;
        long status;
    } missing[] = {{"/nothing.json", 404}, {"/desert-rally/feature.png", 404}};
    for (const auto& m : missing) {
        auto get = client.Get(base + m.path);
        auto headMissing = client.Head(base + m.path);
        EXPECT_EQ(client.Wait(*get).status, m.status) << m.path;
        EXPECT_EQ(client.Wait(*headMissing).status, m.status) << m.path;
    }

    // Content types come from the file extension.
    const struct {
        const char* path;
        const char* type;
    } types[] = {{"/gameMeta.json", "application/json"},
                 {"/desert-rally/icon.png", "image/png"},
                 {"/desert-rally/video.mp4", "video/mp4"}};
    for (const auto& t : types) {
        const std::string head = RawHead(port, t.path);
        EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
        // With the CRLF on both sides the value must match in full; a type followed by a charset
        // parameter would fail.
        EXPECT_NE(head.find(std::string("\r\nContent-Type: ") + t.type + "\r\n"), std::string::npos) << head;
    }
    // The server is ended before its log is read, so the lines of the last requests are certain to
    // be in the file. Status 0 also shows that SIGTERM leads to an orderly stop.
    EXPECT_EQ(server->Finish(SIGTERM), 0);
    const std::string log = server->Stderr();
    // 14 is the length of {"version": 4}. The HEAD line below logs 0 bytes, because the server
    // counts no body for that method.
    EXPECT_NE(log.find("GET /gameMeta.json 200 14\n"), std::string::npos) << log;
    EXPECT_NE(log.find("HEAD /desert-rally/video.mp4 200 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /nothing.json 404"), std::string::npos) << log;
}

// The browser build's page comes from another origin: every answer lets it read the body and the
// validators, and the question a browser asks before a conditional fetch is answered yes.
TEST_F(ConfigServerTest, APageOfAnotherOriginMayReadEveryAnswerAndSendValidators) {
    const std::string base = Start(dir / "root");
    ASSERT_NE(base, "") << server->Stderr();
    const struct {
        const char* method;
        const char* path;
        const char* status;
    } cases[] = {
        {"GET", "/gameMeta.json", "HTTP/1.1 200"},
        {"GET", "/missing.json", "HTTP/1.1 404"},
        {"OPTIONS", "/gameMeta.json", "HTTP/1.1 204"},
    };
    // The 404 matters here: the server adds these headers after routing, so an error answer must
    // carry them like a file does.
    for (const auto& c : cases) {
        const std::string head = RawHead(port, c.path, c.method);
        SCOPED_TRACE(std::string(c.method) + " " + c.path + "\n" + head);
        EXPECT_TRUE(head.starts_with(c.status));
        EXPECT_NE(head.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos);
        EXPECT_NE(head.find("\r\nAccess-Control-Expose-Headers: ETag, Last-Modified\r\n"), std::string::npos);
        EXPECT_NE(head.find("\r\nAccess-Control-Allow-Headers: If-None-Match, If-Modified-Since\r\n"),
                  std::string::npos);
    }
}

TEST_F(ConfigServerTest, NoRequestReachesOutsideTheRoot) {
    ASSERT_NE(Start(dir / "root"), "") << server->Stderr();
    for (const char* target :
         {"/../secret.txt", "/desert-rally/../../secret.txt", "/%2e%2e/secret.txt",
          "/desert-rally/%2E%2E/%2E%2E/secret.txt", "/..%2fsecret.txt", "/%2e%2e%5csecret.txt"}) {
        // Most targets decode to a path with a ".." segment. The last becomes "/..\secret.txt",
        // whose only segment is not "..", so it is the backslash rule that refuses it.
        const std::string status = RawStatusLine(port, target);
        EXPECT_TRUE(status.starts_with("HTTP/1.1 4")) << target << ": " << status;
    }
    // This path would end inside the root, yet it is refused: the server rejects a ".." segment
    // wherever it leads and does not resolve the path first.
    EXPECT_EQ(RawStatusLine(port, "/desert-rally/../gameMeta.json"), "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(server->Finish(SIGINT), 0);
}

TEST_F(ConfigServerTest, BadCommandLinesExitWithStatus2AndSayWhy) {
    // Options are checked as they are read, and the folder only after the last one, so the port
    // and --verbose cases stop before --root is looked at. "http" fails because strtol stops at
    // its first letter, 70000 because it is above 65535.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "--root is required"},
        {{"--root"}, "--root needs a value"},
        {{"--root", (dir / "no-such-folder").string()}, "is not a folder"},
        {{"--root", (dir / "root").string(), "--port", "http"}, "--port wants a number"},
        {{"--root", (dir / "root").string(), "--port", "70000"}, "--port wants a number"},
        {{"--root", (dir / "root").string(), "--verbose"}, "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        ServerProcess process(c.args, dir / "stderr.txt");
        // Signal 0 means only waiting: the server has to exit by itself. A command line accepted
        // by mistake would keep it serving, and Finish would return -1 after 10 s.
        EXPECT_EQ(process.Finish(0), 2) << c.says;
        const std::string text = process.Stderr();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("usage: gallop-config-server"), std::string::npos) << text;
    }
}

TEST_F(ConfigServerTest, AnUnchangedFileIsAnswered304WithoutItsBody) {
    const std::string base = Start(dir / "root");
    ASSERT_NE(base, "") << server->Stderr();
    const std::string head = RawHead(port, "/gameMeta.json");
    auto header = [&](const std::string& name) {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return std::string();
        // The 4 covers the CRLF before the name and the ": " after it. For "ETag" the value starts
        // 8 characters past `at`.
        const size_t from = at + name.size() + 4;
        return head.substr(from, head.find("\r\n", from) - from);
    };
    const std::string etag = header("ETag");
    const std::string modified = header("Last-Modified");
    ASSERT_NE(etag, "") << head;
    ASSERT_NE(modified, "") << head;

    HttpClient& client = HttpClient::Instance();
    const struct {
        std::vector<std::string> headers;
        long status;
    } cases[] = {
        {{"If-None-Match: " + etag}, 304},
        {{"If-None-Match: \"other\", W/" + etag}, 304},
        {{"If-None-Match: \"other\""}, 200},
        {{"If-Modified-Since: " + modified}, 304},
        {{"If-Modified-Since: Mon, 01 Jan 2001 00:00:00 GMT"}, 200},
        {{"If-None-Match: \"other\"", "If-Modified-Since: " + modified}, 200},  // the tag decides
    };
    // In the second case the server splits the list at the comma, drops the W/ prefix and matches
    // the second tag. The date cases compare whole seconds, and a date equal to the file's own
    // counts as unchanged.
    for (const auto& c : cases) {
        auto request = client.Get(base + "/gameMeta.json", HttpBodyKind::Document, c.headers);
        const HttpResult& r = client.Wait(*request);
        EXPECT_EQ(r.status, c.status) << c.headers[0];
        EXPECT_EQ(r.body, c.status == 304 ? "" : R"({"version": 4})") << c.headers[0];
        // A 304 carries the validators as well, since the server sets them before it decides
        // whether to drop the body.
        EXPECT_EQ(r.etag, etag);
        EXPECT_EQ(r.lastModified, modified);
    }
    // A changed file has a new tag.
    std::ofstream(dir / "root" / "gameMeta.json") << R"({"version": 5})";
    // Both versions are 14 bytes long, so the size part of the tag stays "e" in hex and only the
    // modification time, taken in nanoseconds, can make it differ.
    auto changed = client.Get(base + "/gameMeta.json", HttpBodyKind::Document, {"If-None-Match: " + etag});
    EXPECT_EQ(client.Wait(*changed).status, 200);
    EXPECT_NE(changed->Result().etag, etag);
}

// Two starts of the real game against the real server: the first downloads the document and the
// creatives, the second sends the first one's validators and gets 304, so no document body travels.
TEST_F(ConfigServerTest, TheSecondStartOfTheGameTransfersNoDocumentBody) {
    const fs::path root = dir / "remote";
    fs::create_directories(root / "alpha");
    // The server has to run before the document is written, because the creative addresses contain
    // the port it picked. Files added to the root later are found when they are requested, but the
    // folder itself must exist now.
    const std::string base = Start(root);
    ASSERT_NE(base, "") << server->Stderr();
    fs::copy_file(GALLOP_TEST_VIDEO, root / "alpha" / "video.mp4");
    for (const char* picture : {"icon.png", "feature.png"}) {
        // The game decodes these pictures, so unlike the fixture's icon.png they have to be real
        // PNG data; 4x2 pixels are enough.
        auto png = Texture(4, 2).EncodePNG();
        std::ofstream(root / "alpha" / picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const nlohmann::json document = {{"version", 2},
                                     {"enableCrossPromotion", true},
                                     {"appVersion", 1.0},
                                     {"games",
                                      {{{"gameName", "Alpha"},
                                        {"iconUrl", base + "/alpha/icon.png"},
                                        {"featureUrl", base + "/alpha/feature.png"},
                                        {"videoUrl", base + "/alpha/video.mp4"}}}}};
    std::ofstream(root / "gameMeta.json") << document.dump();
    const fs::path data = dir / "data";

    // Both runs use the same data folder. The first must get as far as saving the video, or the
    // second would have downloads left to do and the counts below would not hold.
    PlayUntilLogged(data, base + "/gameMeta.json", "Video details saved to Resources folder.");
    const auto second = PlayUntilLogged(data, base + "/gameMeta.json", "No new version available.");
    for (const auto& line : second) EXPECT_FALSE(line.starts_with("Load Meta")) << line;
    EXPECT_TRUE(fs::exists(data / "Alpha_icon.png"));

    EXPECT_EQ(server->Finish(SIGTERM), 0);
    std::vector<std::string> documentRequests;
    std::istringstream log(server->Stderr());
    int videoRequests = 0;
    for (std::string line; std::getline(log, line);) {
        // The space after the path keeps out longer paths that begin the same way.
        if (line.starts_with("GET /gameMeta.json ")) documentRequests.push_back(line);
        videoRequests += line.starts_with("GET /alpha/video.mp4 200") ? 1 : 0;
    }
    ASSERT_EQ(documentRequests.size(), 2u) << server->Stderr();
    // The logged size must equal the serialised document, so the first answer was whole. The
    // second start's line ends in 0 because a 304 has its body cleared before it is logged.
    EXPECT_EQ(documentRequests[0], "GET /gameMeta.json 200 " + std::to_string(document.dump().size()));
    EXPECT_EQ(documentRequests[1], "GET /gameMeta.json 304 0");
    // One full download over two starts: the second run must use the video the first one stored.
    EXPECT_EQ(videoRequests, 1);
}

// The sample remote document and the creatives the build generates beside the server, served together:
// every creative address in the document must answer with something the game can use.
TEST_F(ConfigServerTest, SampleRemoteContentIsServedWhole) {
    // Two levels up from the binary: for build/bin/gallop-config-server this is
    // build/assets/remote.
    const fs::path root = fs::path(GALLOP_CONFIG_SERVER).parent_path().parent_path() / "assets" / "remote";
    if (!fs::exists(root / "gameMeta.json")) GTEST_SKIP() << "the remote_assets target has not been built";
    const std::string base = Start(root);
    ASSERT_NE(base, "") << server->Stderr();
    HttpClient& client = HttpClient::Instance();

    auto document = client.Get(base + "/gameMeta.json");
    const HttpResult& d = client.Wait(*document);
    ASSERT_TRUE(d.success) << d.error;
    const auto meta = nlohmann::ordered_json::parse(d.body);
    EXPECT_EQ(meta.at("version"), 1);
    EXPECT_EQ(meta.at("enableCrossPromotion"), true);
    EXPECT_EQ(meta.at("appVersion"), 1.0);
    ASSERT_EQ(meta.at("games").size(), 3u);

    // The document says 127.0.0.1:8642; this server runs on a free port instead.
    auto here = [&](std::string url) {
        const std::string published = "http://127.0.0.1:8642";
        EXPECT_TRUE(url.starts_with(published + "/")) << url;
        return base + url.substr(published.size());
    };
    for (const auto& game : meta.at("games")) {
        const std::string name = game.at("gameName");
        EXPECT_EQ(name.find('/'), std::string::npos) << name;  // it becomes a file name
        const struct {
            const char* key;
            int width, height;
        } pictures[] = {{"iconUrl", 256, 256}, {"featureUrl", 1920, 1080}};
        for (const auto& p : pictures) {
            // GetImage yields a decoded texture, so this checks that the picture is readable and
            // has the expected size, not just that the address answers.
            auto image = client.GetImage(here(game.at(p.key)));
            const HttpResult& r = client.Wait(*image);
            ASSERT_TRUE(r.success) << name << " " << p.key << ": " << r.error;
            EXPECT_EQ(r.texture->width(), p.width);
            EXPECT_EQ(r.texture->height(), p.height);
        }
        auto video = client.Get(here(game.at("videoUrl")), HttpBodyKind::Video);
        const HttpResult& v = client.Wait(*video);
        ASSERT_TRUE(v.success) << name << " video: " << v.error;
        // The first four bytes hold the box's size, so its type is found at offset 4.
        EXPECT_EQ(v.body.substr(4, 4), "ftyp") << name;  // an MP4 file starts with its type box
    }
}

#endif
