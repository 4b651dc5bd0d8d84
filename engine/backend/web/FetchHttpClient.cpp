// HttpClient in the browser: requests are emscripten fetches, which the browser runs between frames.
// Poll, once a frame, finishes those whose callbacks have come, and ends those past a time limit or
// a size cap, so a result arrives where the game expects it: inside the frame, on the main thread.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <vector>

#include "engine/backend/web/FetchTransfer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRules.h"
#include "engine/platform/Application.h"

struct HttpClient::Impl {};

namespace {

// Marks a time limit the transfer has passed; true when it must end now.
bool PastLimit(FetchTransfer& t, double now) {
    if (t.ended != FetchTransfer::End::Running) return false;
    if (t.overCap) return true;
    t.timedOut = t.progress.PastLimit(t.limits, now);
    return t.timedOut != HttpTimeOut::None;
}

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    FailRunning(HttpRules::kCancelled);
}

std::unique_ptr<HttpRequest> HttpClient::Start(std::string url, bool head, bool decodeImage, size_t cap,
                                               const std::vector<std::string>& headers) {
    auto request = std::make_unique<HttpRequest>(HttpRequest::Key{}, std::move(url));
    if (!request->Start(limits, head, decodeImage, cap, headers)) return request;
    request->client_ = this;
    running_.insert(request.get());
    return request;
}

void HttpClient::Release(HttpRequest& request) {
    if (auto* transfer = static_cast<FetchTransfer*>(request.EasyHandle())) transfer->Stop();
    running_.erase(&request);
    request.client_ = nullptr;
}

void HttpClient::Poll() {
    if (running_.empty()) return;
    if (!Application::internetReachable()) {  // the network went away under the transfers
        FailRunning(kOfflineError);
        return;
    }
    const double now = emscripten_get_now();
    std::vector<HttpRequest*> finished;
    for (HttpRequest* request : running_) {
        auto& transfer = *static_cast<FetchTransfer*>(request->EasyHandle());
        if (transfer.ended != FetchTransfer::End::Running || PastLimit(transfer, now))
            finished.push_back(request);
    }
    for (HttpRequest* request : finished) {
        // Finish reads the fetch, then drops it; the client lets go of the request afterwards.
        request->Finish(0);
        running_.erase(request);
        request->client_ = nullptr;
    }
}

const HttpResult& HttpClient::Wait(HttpRequest& request) {
    CheckWaitable(request);
    // A page cannot block: the browser delivers a response only once the page's code has returned.
    Poll();
    if (!request.Done()) {
        Release(request);
        request.Fail("cannot wait for a transfer in the browser (it answers only between frames)");
    }
    return request.Result();
}
