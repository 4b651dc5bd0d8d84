// HttpClient in the browser: requests are emscripten fetches, which the browser runs between frames.
// Poll, once a frame, finishes those whose callbacks have come, and ends those past a time limit or
// a size cap, so a result arrives where the game expects it: inside the frame, on the main thread.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/backend/web/FetchTransfer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"

struct HttpClient::Impl {
    std::unordered_set<HttpRequest*> running;  // not owned: each request tells us when it goes
};

namespace {

std::unique_ptr<HttpClient>& InstanceSlot() {
    static std::unique_ptr<HttpClient> slot;
    return slot;
}

size_t CapOf(const HttpLimits& limits, HttpBodyKind kind) {
    switch (kind) {
        case HttpBodyKind::Document:
            return limits.documentBytes;
        case HttpBodyKind::Image:
            return limits.imageBytes;
        case HttpBodyKind::Video:
            return limits.videoBytes;
    }
    return limits.documentBytes;
}

// Marks a time limit the transfer has passed; true when it must end now.
bool PastLimit(FetchTransfer& t, double now) {
    if (t.ended != FetchTransfer::End::Running) return false;
    if (t.overCap) return true;
    const double seconds = (now - t.started) / 1000;
    if (!t.headersSeen && seconds >= static_cast<double>(t.limits.connectSeconds)) {
        t.timedOut = FetchTransfer::TimeOut::Connect;
    } else if (seconds >= static_cast<double>(t.limits.totalSeconds)) {
        t.timedOut = FetchTransfer::TimeOut::Total;
    } else if (t.headersSeen && (now - t.windowStart) / 1000 >= static_cast<double>(t.limits.stallSeconds)) {
        const double rate = static_cast<double>(t.loaded - t.windowBytes) * 1000 / (now - t.windowStart);
        if (rate < static_cast<double>(t.limits.stallBytesPerSecond)) {
            t.timedOut = FetchTransfer::TimeOut::Stall;
        } else {
            t.windowStart = now;
            t.windowBytes = t.loaded;
        }
    }
    return t.timedOut != FetchTransfer::TimeOut::None;
}

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    auto running = impl_->running;  // Release edits the set
    for (HttpRequest* request : running) {
        Release(*request);
        request->Fail("cancelled: the HTTP client shut down");
    }
}

HttpClient& HttpClient::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<HttpClient>();
    return *slot;
}

void HttpClient::Shutdown() {
    InstanceSlot().reset();
}

std::unique_ptr<HttpRequest> HttpClient::Get(std::string url, HttpBodyKind kind,
                                             const std::vector<std::string>& headers) {
    return Start(std::move(url), false, false, CapOf(limits, kind), headers);
}

std::unique_ptr<HttpRequest> HttpClient::GetImage(std::string url) {
    return Start(std::move(url), false, true, limits.imageBytes);
}

std::unique_ptr<HttpRequest> HttpClient::Head(std::string url) {
    return Start(std::move(url), true, false, 0);
}

std::unique_ptr<HttpRequest> HttpClient::Start(std::string url, bool head, bool decodeImage, size_t cap,
                                               const std::vector<std::string>& headers) {
    auto request = std::make_unique<HttpRequest>(HttpRequest::Key{}, std::move(url));
    if (!request->Start(limits, head, decodeImage, cap, headers)) return request;
    request->client_ = this;
    impl_->running.insert(request.get());
    return request;
}

void HttpClient::Release(HttpRequest& request) {
    if (auto* transfer = static_cast<FetchTransfer*>(request.EasyHandle())) transfer->Stop();
    impl_->running.erase(&request);
    request.client_ = nullptr;
}

void HttpClient::Poll() {
    if (impl_->running.empty()) return;
    if (!Application::internetReachable()) {  // the network went away under the transfers
        auto running = impl_->running;        // Release edits the set
        for (HttpRequest* request : running) {
            Release(*request);
            request->Fail(kOfflineError);
        }
        return;
    }
    const double now = emscripten_get_now();
    std::vector<HttpRequest*> finished;
    for (HttpRequest* request : impl_->running) {
        auto& transfer = *static_cast<FetchTransfer*>(request->EasyHandle());
        if (transfer.ended != FetchTransfer::End::Running || PastLimit(transfer, now))
            finished.push_back(request);
    }
    for (HttpRequest* request : finished) {
        // Finish reads the fetch, then drops it; the client lets go of the request afterwards.
        request->Finish(0);
        impl_->running.erase(request);
        request->client_ = nullptr;
    }
}

const HttpResult& HttpClient::Wait(HttpRequest& request) {
    if (!request.Done() && request.client_ != this)
        throw std::logic_error("HttpClient::Wait: the request for " + request.url() +
                               " runs on another client");
    // A page cannot block: the browser delivers a response only once the page's code has returned.
    Poll();
    if (!request.Done()) {
        Release(request);
        request.Fail("cannot wait for a transfer in the browser (it answers only between frames)");
    }
    return request.Result();
}

int HttpClient::Running() const {
    return static_cast<int>(impl_->running.size());
}
