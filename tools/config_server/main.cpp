// gallop-config-server: serves the remote configuration document and the house-ad creatives from a folder
// over loopback HTTP, so the game's start-up sync has something real to talk to on a desktop.
//
//   gallop-config-server --root DIR [--port 8642] [--host 127.0.0.1]
//
// --port 0 lets the system pick a free port; the first line on stdout always names the address served.
// Every file goes out with an ETag and a Last-Modified date, and a request that names them
// (If-None-Match, If-Modified-Since) for a file that has not changed gets 304 and no body, as a CDN does.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* usage = "usage: gallop-config-server --root DIR [--port 8642] [--host 127.0.0.1]\n";

struct Options {
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8642;
};

[[noreturn]] void BadUsage(const std::string& why) {
    std::fprintf(stderr, "gallop-config-server: %s\n%s", why.c_str(), usage);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (flag != "--root" && flag != "--port" && flag != "--host")
            BadUsage("unknown option " + std::string(flag));
        if (i + 1 >= argc) BadUsage(std::string(flag) + " needs a value");
        std::string value = argv[++i];
        if (flag == "--root") {
            options.root = value;
        } else if (flag == "--host") {
            options.host = value;
        } else {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535)
                BadUsage("--port wants a number from 0 to 65535, not \"" + value + "\"");
            options.port = static_cast<int>(port);
        }
    }
    if (options.root.empty()) BadUsage("--root is required");
    std::error_code error;
    if (!std::filesystem::is_directory(options.root, error))
        BadUsage("--root " + options.root + " is not a folder");
    return options;
}

// Paths that could leave the root are refused before routing; the mount point checks too, this
// keeps the rule visible in one place.
bool EscapesRoot(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return true;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") for seconds since the epoch, and back (-1 if unreadable).
std::string HttpDate(time_t seconds) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

time_t ParseHttpDate(const std::string& text) {
    std::tm utc{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return end && *end == '\0' ? timegm(&utc) : time_t{-1};
}

// True when an If-None-Match value ("*", or a list of tags, weak ones included) names etag.
bool MatchesTag(std::string_view header, std::string_view etag) {
    if (header == "*") return true;
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view tag = header.substr(start, end - start);
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == etag) return true;
        start = end + 1;
    }
    return false;
}

// Validators for a file answered whole, and 304 instead of the body when the client has it already.
// The tag is the file's size and modification time, as common static servers make it.
void AddValidators(const std::string& root, const httplib::Request& request, httplib::Response& response) {
    if (response.status != 200 || (request.method != "GET" && request.method != "HEAD")) return;
    struct stat info {};
    if (::stat((root + request.path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", static_cast<unsigned long long>(info.st_size),
                  static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ULL +
                      static_cast<unsigned long long>(info.st_mtim.tv_nsec));
    response.set_header("ETag", etag);
    response.set_header("Last-Modified", HttpDate(info.st_mtim.tv_sec));
    response.set_header("Cache-Control", "no-cache");  // keep it, but ask each time: the document changes

    bool unchanged = false;
    if (request.has_header("If-None-Match")) {
        unchanged = MatchesTag(request.get_header_value("If-None-Match"), etag);
    } else if (request.has_header("If-Modified-Since")) {
        const time_t since = ParseHttpDate(request.get_header_value("If-Modified-Since"));
        unchanged = since != -1 && info.st_mtim.tv_sec <= since;
    }
    if (!unchanged) return;
    response.status = 304;
    response.body.clear();
}

// The game's browser build runs on a page of another origin: it may read every file, and the
// validators a conditional fetch needs, and send those validators back.
void AddCorsHeaders(httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_header("Access-Control-Expose-Headers", "ETag, Last-Modified");
    response.set_header("Access-Control-Allow-Headers", "If-None-Match, If-Modified-Since");
    response.set_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);

    // SIGINT and SIGTERM are taken by one thread with sigwait, which stops the server from outside
    // a signal handler. The mask is set before any other thread exists, so they all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    const std::string root = std::filesystem::absolute(options.root).lexically_normal().string();
    if (!server.set_mount_point("/", root)) BadUsage("cannot serve " + root);
    server.set_file_extension_and_mimetype_mapping("json", "application/json");
    server.set_file_extension_and_mimetype_mapping("png", "image/png");
    server.set_file_extension_and_mimetype_mapping("jpg", "image/jpeg");
    server.set_file_extension_and_mimetype_mapping("jpeg", "image/jpeg");
    server.set_file_extension_and_mimetype_mapping("mp4", "video/mp4");
    server.set_keep_alive_timeout(1);  // lets a stop finish quickly when the game keeps a connection open
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!EscapesRoot(request.path)) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 400;
        response.set_content("path outside the served folder\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    server.set_post_routing_handler([root](const httplib::Request& request, httplib::Response& response) {
        AddValidators(root, request, response);
        AddCorsHeaders(response);
    });
    // A page asking with validators (If-None-Match) from another origin asks first whether it may.
    server.Options(".*", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const size_t bytes = request.method == "HEAD" ? 0 : response.body.size();
        std::fprintf(stderr, "%s %s %d %zu\n", request.method.c_str(), request.path.c_str(), response.status,
                     bytes);
    });

    const int port = options.port == 0                                 ? server.bind_to_any_port(options.host)
                     : server.bind_to_port(options.host, options.port) ? options.port
                                                                       : -1;
    if (port <= 0) {
        std::fprintf(stderr, "gallop-config-server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    std::printf("gallop-config-server: serving %s on http://%s:%d/\n", root.c_str(), options.host.c_str(),
                port);
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread stopper([&server, &finished, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        // A stop before the accept loop runs would be lost.
        while (!server.is_running() && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!finished) server.stop();
    });
    const bool listened = server.listen_after_bind();
    finished = true;
    if (!listened) pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper so it can be joined
    stopper.join();
    return listened ? 0 : 1;
}
