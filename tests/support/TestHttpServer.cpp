/*
 * Runs an HTTP server on a background thread and answers from a table of routes keyed by path.
 * Reply, Redirect, Drip, Hang and Truncate each build a Route and store it; Answer, on the
 * server's threads, counts the hit, copies the route and acts on the copy. One mutex guards what
 * the test and the server share. On destruction the stopping flag is set and sleepers are woken
 * before the server is stopped and joined, since a handler still asleep would hold up the join.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// How one path is answered. Answer checks hang, announced, location and drip in that order and
// sends the plain body when none is set, so the first of them that is set decides.
struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string location;  // set for a redirect
    bool drip = false;
    size_t chunkBytes = 0;
    int chunks = 0;
    std::chrono::milliseconds pause{0};
    bool hang = false;
    size_t announced = 0;  // set for a truncated body
};

}  // namespace

struct TestHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards stopping, routes and hits; mutable so that the const Hits can lock it.
    mutable std::mutex mutex;
    std::condition_variable wake;  // cuts pauses short when stopping
    bool stopping = false;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hits;

    void Set(const std::string& path, Route route) {
        std::lock_guard lock(mutex);
        // Replaces any earlier route for the path. Requests already being answered keep the copy
        // they took.
        routes[path] = std::move(route);
    }

    // False when the server is stopping.
    bool Pause(std::chrono::milliseconds pause) {
        std::unique_lock lock(mutex);
        // The wait returns the value of stopping, so a stray wake-up does not end the pause, and a
        // pause begun after stopping ends at once.
        return !wake.wait_for(lock, pause, [this] { return stopping; });
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        Route route;
        {
            std::lock_guard lock(mutex);
            // Counted before the lookup, so paths without a route and requests that hang count
            // too.
            ++hits[request.path];
            auto found = routes.find(request.path);
            if (found == routes.end()) {
                response.status = 404;
                response.set_content("no route for " + request.path, "text/plain");
                return;
            }
            // Copied so the lock is released before Pause takes the same mutex; locking it twice
            // on one thread would deadlock.
            route = found->second;
        }
        if (route.hang) {
            // The hour is only an upper bound: the destructor wakes this wait, and the 503 is set
            // then.
            Pause(std::chrono::hours(1));
            response.status = 503;
            return;
        }
        response.status = route.status;
        if (route.announced > 0) {
            // The provider runs after Answer has returned, so it holds its own copy of the route.
            // With a body of 10 bytes and 100 announced, the headers promise 100, the first call
            // writes 10, and returning false ends the transfer.
            response.set_content_provider(route.announced, route.contentType,
                                          [route](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0)
                                                  sink.write(route.body.data(), route.body.size());
                                              return false;  // cut the connection short of the length
                                          });
        } else if (!route.location.empty()) {
            response.set_redirect(route.location, route.status);
        } else if (route.drip) {
            // The count must outlast each provider call and be shared by copies of the lambda, so
            // it lives on the heap.
            auto sent = std::make_shared<int>(0);
            response.set_chunked_content_provider(route.contentType,
                                                  [this, route, sent](size_t, httplib::DataSink& sink) {
                                                      // For Drip(p, 16, 2, 10s) the first call sends 16
                                                      // bytes, the second waits 10 s and sends 16 more,
                                                      // and the third ends the body. With 0 chunks the
                                                      // first call ends it.
                                                      if (*sent == route.chunks) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      if (*sent > 0 && !Pause(route.pause)) return false;
                                                      const std::string chunk(route.chunkBytes, 'x');
                                                      if (!sink.write(chunk.data(), chunk.size()))
                                                          return false;  // the client went away
                                                      ++*sent;
                                                      return true;
                                                  });
        } else {
            response.set_content(route.body, route.contentType);
        }
    }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.server.set_keep_alive_max_count(1);
    // The reference stays valid because the Impl sits on the heap at a fixed address and the
    // destructor joins the thread before freeing it.
    s.server.Get(".*", [&s](const httplib::Request& q, httplib::Response& r) { s.Answer(q, r); });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) throw std::runtime_error("TestHttpServer: cannot bind a loopback port");
    // listen_after_bind blocks until the server stops, so it gets its own thread; the port is
    // already known from the bind above.
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost, so only return once it runs.
    for (int i = 0; i < 5000 && !s.server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        // Setting the flag under the lock keeps a handler from checking it, missing the change and
        // then sleeping through the notify.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

int TestHttpServer::port() const {
    return impl_->port;
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void TestHttpServer::Reply(const std::string& path, int status, std::string body, std::string contentType) {
    Route route;
    route.status = status;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    impl_->Set(path, std::move(route));
}

void TestHttpServer::Redirect(const std::string& path, std::string location, int status) {
    // A bare path becomes a full URL on this server; any other location is sent as given.
    if (location.starts_with("/")) location = Url(location);
    Route route;
    route.status = status;
    route.location = std::move(location);
    impl_->Set(path, std::move(route));
}

void TestHttpServer::Drip(const std::string& path, size_t chunkBytes, int chunks,
                          std::chrono::milliseconds pause) {
    Route route;
    route.drip = true;
    route.chunkBytes = chunkBytes;
    route.chunks = chunks;
    route.pause = pause;
    impl_->Set(path, std::move(route));
}

void TestHttpServer::Hang(const std::string& path) {
    Route route;
    route.hang = true;
    impl_->Set(path, std::move(route));
}

void TestHttpServer::Truncate(const std::string& path, std::string body, size_t announced) {
    Route route;
    route.body = std::move(body);
    route.announced = announced;
    impl_->Set(path, std::move(route));
}

int TestHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->hits.find(path);
    // A path never requested gives 0 and adds no entry to the map.
    return found == impl_->hits.end() ? 0 : found->second;
}

int TestHttpServer::UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("UnusedPort: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 from the zeroed address, which asks the system for a free one;
    // getsockname then tells which it chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("UnusedPort: bind failed");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}
