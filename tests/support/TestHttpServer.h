#pragma once
// A loopback HTTP server for tests: cpp-httplib on 127.0.0.1, on a port the system picks, answering from
// its own threads with the routes the test sets (they may change while it runs). Unknown paths get 404.
//
//   TestHttpServer server;
//   server.Reply("/gameMeta.json", 200, R"({"version": 2})", "application/json");
//   auto request = client.Get(server.Url("/gameMeta.json"));
//
// GET and HEAD reach the same routes. Every connection closes after one request, so the destructor
// never waits on an idle keep-alive connection; it also cuts every Drip pause short.

#include <chrono>
#include <memory>
#include <string>

class TestHttpServer {
public:
    TestHttpServer();   // listening when it returns
    ~TestHttpServer();  // stops the server and joins its threads
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const;                                // the port it listens on
    std::string Url(const std::string& path) const;  // "http://127.0.0.1:PORT" + path

    // Answers path with a fixed status and body (sent with its Content-Length).
    void Reply(const std::string& path, int status, std::string body, std::string contentType = "text/plain");
    // Answers path with a redirect to location (a full URL or another path).
    void Redirect(const std::string& path, std::string location, int status = 302);
    // Answers 200 with a body of unannounced length: `chunks` chunks of `chunkBytes` bytes, waiting
    // `pause` before each chunk after the first. Drip(p, 16, 2, 10s) is a transfer that stalls; Drip(p, n, 1,
    // {}) a body of n bytes whose size the client learns only by receiving it.
    void Drip(const std::string& path, size_t chunkBytes, int chunks, std::chrono::milliseconds pause);

    // Takes the request and never answers: not even the headers are sent until the server stops.
    void Hang(const std::string& path);
    // Announces `announced` bytes of body, sends `body` (shorter) and drops the connection.
    void Truncate(const std::string& path, std::string body, size_t announced);

    int Hits(const std::string& path) const;  // requests received for path so far

    static int UnusedPort();  // a loopback port that nothing listened on a moment ago

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
