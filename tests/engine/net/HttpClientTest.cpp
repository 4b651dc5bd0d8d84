/*
 * Drives the HTTP client against a small local server that can answer, redirect, or drip a body
 * slowly. A request is started with Get, GetImage or Head and moves forward only while the client
 * is polled, either by Poll in a loop or by Wait, after which its result holds the status, body,
 * texture or error text. Failures are forced by shrinking the client's limits before a request
 * starts, by cutting the network, or by destroying the request or the client midway. The last
 * tests repeat the essentials through the awaitable wrappers, which share one static client
 * instead of the fixture's own.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpWait.h"
#include "engine/platform/Application.h"
#include "support/TestHttpServer.h"

using namespace std::chrono_literals;

namespace {

// Fills colour and alpha bytes alike with 200. The tests check only the decoded size or whether
// decoding happens, so the content need not vary.
std::string Png(int width, int height) {
    Texture t(width, height);
    std::fill(t.pixels().begin(), t.pixels().end(), uint8_t{200});
    auto bytes = t.EncodePNG();
    return {bytes.begin(), bytes.end()};
}

// Encodes a flat grey picture straight into a string, since the texture class is used here for PNG
// only. Three bytes a pixel are supplied, as JPEG has no alpha.
std::string Jpeg(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 128);
    std::string out;
    // stb hands over the encoded data in pieces, so each call appends. The lambda captures
    // nothing, which lets it convert to the plain function pointer stb takes; the string travels
    // through the context pointer instead.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
    };
    stbi_write_jpg_to_func(append, &out, width, height, 3, rgb.data(), 90);
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Members are destroyed in reverse order, so the client goes before the server it talks to.
// Requests are locals of the test body and are gone before either.
class HttpClientTest : public testing::Test {
protected:
    TestHttpServer server;
    HttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, GetReturnsBodyAndStatus) {
    server.Reply("/gameMeta.json", 200, R"({"version": 3})", "application/json");
    auto request = client.Get(server.Url("/gameMeta.json"));
    const HttpResult& r = client.Wait(*request);
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"version": 3})");
    EXPECT_EQ(r.error, "");
    // A plain Get leaves the texture unset; decoding belongs to image requests.
    EXPECT_FALSE(r.texture);
}

TEST_F(HttpClientTest, HttpErrorStatusIsAFailureNamingTheStatus) {
    const struct {
        int status;
        const char* error;
    } cases[] = {{404, "HTTP error 404 Not Found"},
                 {500, "HTTP error 500 Internal Server Error"},
                 {403, "HTTP error 403 Forbidden"}};
    for (const auto& c : cases) {
        // The same path is given a new reply on every turn, so the result must come from this
        // request and not from an earlier one.
        server.Reply("/doc", c.status, "go away");
        auto request = client.Get(server.Url("/doc"));
        const HttpResult& r = client.Wait(*request);
        EXPECT_FALSE(r.success) << c.status;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.body, "go away");  // the server's explanation stays readable
    }
}

TEST_F(HttpClientTest, NothingListeningIsAConnectFailure) {
    auto request =
        client.Get("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json");
    const HttpResult& r = client.Wait(*request);
    EXPECT_FALSE(r.success);
    // No response ever arrived, so there is no HTTP status to report; 0 tells this apart from a
    // server that answered with an error.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.error, "connect")) << r.error;
}

TEST_F(HttpClientTest, AddressesCurlMustNotFetchFailAtOnce) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"not a web address", "malformed URL"},
        {"", "malformed URL"},
        {"http://", "malformed URL"},
        {"127.0.0.1:8642/gameMeta.json", "malformed URL"},  // no scheme: curl would guess one
        {"ftp://127.0.0.1/gameMeta.json", "unsupported protocol \"ftp\""},
        {"file:///etc/passwd", "unsupported protocol \"file\""},
    };
    for (const auto& c : cases) {
        auto request = client.Get(c.url);
        EXPECT_TRUE(request->Done()) << c.url;  // no frame needed to learn this
        EXPECT_FALSE(request->Result().success) << c.url;
        EXPECT_TRUE(Has(request->Result().error, c.error)) << c.url << ": " << request->Result().error;
    }
    // Refused addresses do not count as running transfers, so nothing has to be polled or cleaned
    // up for them.
    EXPECT_EQ(client.Running(), 0);
}

// A device without a network sends nothing: new requests fail at once, running ones at the next poll,
// with the transport's error and the reason.
TEST_F(HttpClientTest, OfflineEveryRequestFailsAtOnceAndSaysWhy) {
    server.Reply("/gameMeta.json", 200, "{}", "application/json");
    // Sends 16 bytes, then pauses 20 s before the next 16, so the transfer is sure to be still
    // open when the network goes away.
    server.Drip("/video.mp4", 16, 2, 20s);
    auto running = client.Get(server.Url("/video.mp4"), HttpBodyKind::Video);
    // Polls for up to 200 * 5 ms = 1 s until the server has seen the request. Without this the
    // offline switch could hit a request that was not yet sent, and the case of a running transfer
    // would go untested.
    for (int i = 0; i < 200 && server.Hits("/video.mp4") == 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(server.Hits("/video.mp4"), 1);

    Application::SetInternetReachable(false);
    std::vector<std::unique_ptr<HttpRequest>> refused;
    refused.push_back(client.Get(server.Url("/gameMeta.json")));
    refused.push_back(client.GetImage(server.Url("/gameMeta.json")));
    refused.push_back(client.Head(server.Url("/gameMeta.json")));
    for (const auto& request : refused) {
        ASSERT_TRUE(request->Done()) << "failed before anything was sent";
        EXPECT_FALSE(request->Result().success);
        EXPECT_EQ(request->Result().error, "Couldn't connect to server (the device is offline)");
    }
    // One poll is enough to fail the running transfer; it does not wait for the 20 s pause to end.
    client.Poll();
    ASSERT_TRUE(running->Done());
    EXPECT_EQ(running->Result().error, "Couldn't connect to server (the device is offline)");
    // The path was registered and would have answered 200, so zero hits shows that the refused
    // requests never reached the network.
    EXPECT_EQ(server.Hits("/gameMeta.json"), 0);
    EXPECT_EQ(client.Running(), 0);

    // The same client works again once the network is back; being offline leaves no lasting mark
    // on it.
    Application::SetInternetReachable(true);
    auto again = client.Get(server.Url("/gameMeta.json"));
    EXPECT_TRUE(client.Wait(*again).success) << again->Result().error;
    // Reachability is set through static calls and is not tied to this test's client, so it is put
    // back for the tests that follow.
    Application::ResetForTests();
}

TEST_F(HttpClientTest, ImageRequestDecodesPngAndJpeg) {
    server.Reply("/icon.png", 200, Png(32, 16), "image/png");
    server.Reply("/feature.jpg", 200, Jpeg(40, 24), "image/jpeg");
    const struct {
        const char* path;
        // Width and height differ in both pictures, so exchanging them would show.
        int width, height;
    } cases[] = {{"/icon.png", 32, 16}, {"/feature.jpg", 40, 24}};
    for (const auto& c : cases) {
        auto request = client.GetImage(server.Url(c.path));
        const HttpResult& r = client.Wait(*request);
        // Stops the test here on failure, because the texture is dereferenced below.
        ASSERT_TRUE(r.success) << c.path << ": " << r.error;
        ASSERT_TRUE(r.texture) << c.path;
        EXPECT_EQ(r.texture->width(), c.width);
        EXPECT_EQ(r.texture->height(), c.height);
    }
}

TEST_F(HttpClientTest, ImageRequestFailsOnWhatIsNotAnImage) {
    // The reply is labelled image/png with status 200, but its bytes are HTML. The bytes decide:
    // the request fails while its status stays 200.
    server.Reply("/icon.png", 200, "<html>captive portal</html>", "image/png");
    server.Reply("/gone.png", 404, Png(4, 4), "image/png");  // a 404 is no image, whatever its body
    auto notImage = client.GetImage(server.Url("/icon.png"));
    auto gone = client.GetImage(server.Url("/gone.png"));
    const HttpResult& a = client.Wait(*notImage);
    const HttpResult& b = client.Wait(*gone);
    EXPECT_FALSE(a.success);
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(Has(a.error, "not a PNG or JPEG")) << a.error;
    EXPECT_FALSE(a.texture);
    EXPECT_FALSE(b.success);
    // The body is a valid PNG, yet the status is judged first: the error names the 404 and no
    // texture is handed out.
    EXPECT_EQ(b.error, "HTTP error 404 Not Found");
    EXPECT_FALSE(b.texture);
}

TEST_F(HttpClientTest, HeadReportsStatusWithoutBody) {
    // The 5000 bytes give the server a body that a Head must not deliver.
    server.Reply("/video.mp4", 200, std::string(5000, 'v'), "video/mp4");
    auto found = client.Head(server.Url("/video.mp4"));
    auto missing = client.Head(server.Url("/missing.mp4"));
    const HttpResult& a = client.Wait(*found);
    const HttpResult& b = client.Wait(*missing);
    EXPECT_TRUE(a.success) << a.error;
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "");
    EXPECT_FALSE(b.success);
    EXPECT_EQ(b.status, 404);
    // A single hit: the status is learned from one request, without a Get to follow it.
    EXPECT_EQ(server.Hits("/video.mp4"), 1);
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    std::vector<std::unique_ptr<HttpRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        server.Reply("/doc" + std::to_string(i), 200, "body " + std::to_string(i));
        requests.push_back(client.Get(server.Url("/doc" + std::to_string(i))));
    }
    // Requests count as running from the moment they are started, before the first poll.
    EXPECT_EQ(client.Running(), 6);
    for (auto& r : requests) client.Wait(*r);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(requests[i]->Result().success);
        EXPECT_EQ(requests[i]->Result().body,
                  "body " + std::to_string(i));  // each result reached its own request
    }
    EXPECT_EQ(client.Running(), 0);
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinLimits) {
    server.Reply("/v2/gameMeta.json", 200, "moved here");
    // The target is a path without a host, so it has to be resolved against the address that was
    // asked for.
    server.Redirect("/gameMeta.json", "/v2/gameMeta.json");
    server.Redirect("/loop", "/loop");
    server.Redirect("/to-ftp", "ftp://127.0.0.1/gameMeta.json");

    auto moved = client.Get(server.Url("/gameMeta.json"));
    EXPECT_EQ(client.Wait(*moved).body, "moved here");
    EXPECT_TRUE(moved->Result().success);

    auto loop = client.Get(server.Url("/loop"));
    EXPECT_FALSE(client.Wait(*loop).success);
    EXPECT_TRUE(Has(loop->Result().error, "redirects")) << loop->Result().error;
    EXPECT_EQ(server.Hits("/loop"), 6);  // the first request and five redirects

    // The scheme rule holds for redirect targets too: an http address must not lead on to ftp.
    auto toFtp = client.Get(server.Url("/to-ftp"));
    EXPECT_FALSE(client.Wait(*toFtp).success);
}

TEST_F(HttpClientTest, BodyCapsStopOversizedDownloads) {
    // The limits are changed before any request starts. The 100 KiB bodies lie between the two
    // caps, so the same reply fails as a document and passes as a video.
    client.limits.documentBytes = 64 * 1024;
    client.limits.videoBytes = 256 * 1024;
    server.Reply("/announced", 200, std::string(100 * 1024, 'x'));  // Content-Length says too much
    server.Drip("/unannounced", 100 * 1024, 1, 0ms);                // only counting the bytes tells
    // Exactly 64 KiB is accepted: the cap is the largest size allowed, not the first one refused.
    server.Reply("/exact", 200, std::string(64 * 1024, 'x'));

    const struct {
        const char* path;
        HttpBodyKind kind;
        bool success;
        const char* error;
    } cases[] = {
        {"/announced", HttpBodyKind::Document, false, "body larger than 64 KiB limit"},
        {"/unannounced", HttpBodyKind::Document, false, "body larger than 64 KiB limit"},
        {"/exact", HttpBodyKind::Document, true, ""},
        {"/announced", HttpBodyKind::Video, true, ""},  // each kind has its own cap
        {"/unannounced", HttpBodyKind::Video, true, ""},
    };
    for (const auto& c : cases) {
        auto request = client.Get(server.Url(c.path), c.kind);
        const HttpResult& r = client.Wait(*request);
        EXPECT_EQ(r.success, c.success) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        // What arrived before the cap was reached is dropped, so a caller cannot mistake part of a
        // document for the whole.
        if (!c.success) {
            EXPECT_EQ(r.body, "") << c.path;
        }
    }
}

TEST_F(HttpClientTest, StalledTransferFailsAfterTheStallWindow) {
    // The window is cut to 1 s so that the test ends long before the server's 20 s pause does.
    client.limits.stallSeconds = 1;
    server.Drip("/video.mp4", 16, 2, 20s);  // a few bytes, then silence
    auto request = client.Get(server.Url("/video.mp4"), HttpBodyKind::Video);
    const HttpResult& r = client.Wait(*request);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, "transfer stalled (under 1 KiB/s for 1 s)");
}

TEST_F(HttpClientTest, SlowButSteadyTransferFailsAtTheTotalLimit) {
    client.limits.totalSeconds = 1;
    // 8 KiB every 50 ms is about 160 KiB/s, so the stall rule of 1 KiB/s stays quiet, and 60
    // pieces take 3 s. Only the total limit of 1 s can end this one.
    server.Drip("/video.mp4", 8192, 60, 50ms);  // well above the stall rate, but 3 s long
    auto request = client.Get(server.Url("/video.mp4"), HttpBodyKind::Video);
    const HttpResult& r = client.Wait(*request);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, "request took longer than 1 s");
}

// Checks the connect limit on its own: the address exists and is listening, but the handshake gets
// no answer, so neither a refusal nor a stalled body can end the request first.
TEST_F(HttpClientTest, UnansweredConnectFailsAtTheConnectLimit) {
    // A listener with a full accept queue: the kernel drops further handshakes, as a dead host would.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    // The port was left at 0 for the kernel to choose; this reads the chosen one back into the
    // address, which the fillers and the request below both use.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect returns at once even when the handshake cannot finish; a
        // blocking socket would hang the test on the full queue. The listener never accepts, so
        // the places taken stay taken.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Gives the fillers' handshakes time to settle, so the queue is full before the client tries.
    std::this_thread::sleep_for(100ms);

    client.limits.connectSeconds = 1;
    auto request =
        client.Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/gameMeta.json");
    const HttpResult& r = client.Wait(*request);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.error, "connect timed out after 1 s");

    // The fillers stay open until the result is in; closing them earlier could change the state of
    // the queue under test.
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(HttpClientTest, DestroyingARunningRequestCancelsIt) {
    server.Drip("/video.mp4", 16, 2, 20s);
    auto request = client.Get(server.Url("/video.mp4"), HttpBodyKind::Video);
    // Waits up to 500 * 2 ms = 1 s for the request to reach the server, so that what is destroyed
    // below is a live transfer and not one still waiting to be sent.
    for (int i = 0; i < 500 && server.Hits("/video.mp4") == 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(server.Hits("/video.mp4"), 1);
    client.Poll();
    EXPECT_FALSE(request->Done());
    request.reset();
    EXPECT_EQ(client.Running(), 0);
    client.Poll();  // nothing left that could call back into the freed request
}

// The reverse of the test above: here the client goes first and the request outlives it. The
// request must be finished with an error, as no later poll could ever complete it, and its result
// must stay readable.
TEST_F(HttpClientTest, EndingTheClientFailsWhatStillRuns) {
    server.Drip("/video.mp4", 16, 2, 20s);
    // A client of its own, because the fixture's cannot be destroyed in the middle of a test.
    auto local = std::make_unique<HttpClient>();
    auto request = local->Get(server.Url("/video.mp4"), HttpBodyKind::Video);
    local->Poll();
    local.reset();
    EXPECT_TRUE(request->Done());
    EXPECT_FALSE(request->Result().success);
    EXPECT_TRUE(Has(request->Result().error, "cancelled")) << request->Result().error;
}

// The awaitables run on the process-wide client; the routine machinery only asks Ready() and then
// takes await_resume(), which these tests do by hand.
class HttpWaitTest : public testing::Test {
protected:
    // Ends the shared client so that no transfer carries over into the next test. One test has
    // already shut it down in its body, so a second call has to be harmless.
    void TearDown() override { HttpClient::Shutdown(); }

    // Gives up after 1000 * 2 ms = 2 s without reporting a failure; the callers' checks on the
    // results show whether the wait really finished.
    static void PollUntilReady(HttpWait& wait) {
        for (int i = 0; i < 1000 && !wait.Ready(); ++i) {
            HttpClient::Instance().Poll();
            std::this_thread::sleep_for(2ms);
        }
    }

    TestHttpServer server;
};

TEST_F(HttpWaitTest, AwaitablesResumeWithTheResult) {
    server.Reply("/gameMeta.json", 200, "{}", "application/json");
    server.Reply("/icon.png", 200, Png(8, 8), "image/png");

    HttpWait get = HttpGet(server.Url("/gameMeta.json"));
    HttpWait image = HttpGetImage(server.Url("/icon.png"));
    HttpWait head = HttpHead(server.Url("/missing"));
    EXPECT_FALSE(get.Ready());  // results arrive only inside Poll
    // The three waits share one client, so polling for the first also moves the other two forward,
    // and their loops may find them ready straight away.
    for (HttpWait* wait : {&get, &image, &head}) PollUntilReady(*wait);

    HttpResult a = get.await_resume();
    HttpResult b = image.await_resume();
    // The path was never registered, so the server answers 404. An HTTP failure still comes back
    // as an ordinary result to inspect.
    HttpResult c = head.await_resume();
    EXPECT_EQ(a.body, "{}");
    ASSERT_TRUE(b.texture) << b.error;
    EXPECT_EQ(b.texture->width(), 8);
    EXPECT_EQ(c.status, 404);
}

TEST_F(HttpWaitTest, DestroyedWaitCancelsItsTransfer) {
    server.Drip("/video.mp4", 16, 2, 20s);
    // Held by pointer so that the wait can be destroyed in the middle of the test.
    auto wait = std::make_unique<HttpWait>(HttpGet(server.Url("/video.mp4"), HttpBodyKind::Video));
    for (int i = 0; i < 500 && server.Hits("/video.mp4") == 0; ++i) {
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(server.Hits("/video.mp4"), 1);
    EXPECT_FALSE(wait->Ready());
    wait.reset();  // as when the routine's object is deactivated mid-download
    // The wait owns its request, so destroying it takes the transfer out of the client at once,
    // without a poll in between.
    EXPECT_EQ(HttpClient::Instance().Running(), 0);
    // One more poll after the cancellation must not touch the wait that is gone.
    HttpClient::Instance().Poll();
}

TEST_F(HttpWaitTest, ShutdownWhileWaitingResumesWithAFailure) {
    server.Drip("/video.mp4", 16, 2, 20s);
    HttpWait wait = HttpGet(server.Url("/video.mp4"), HttpBodyKind::Video);
    HttpClient::Instance().Poll();
    HttpClient::Shutdown();
    // Ready at once after the shutdown, with no further poll. A routine waiting here therefore
    // resumes with an error instead of hanging on a client that no longer exists.
    ASSERT_TRUE(wait.Ready());
    EXPECT_TRUE(Has(wait.await_resume().error, "cancelled"));
}
