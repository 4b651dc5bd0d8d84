#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "engine/platform/Application.h"
#include "engine/platform/FramePhases.h"

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::unordered_set<HttpRequest*>
        running;  // not owned: each request owns itself and tells us when it goes
};

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
    });
}

std::unique_ptr<HttpClient>& InstanceSlot() {
    static std::unique_ptr<HttpClient> slot;
    return slot;
}

// The game's requests advance once a frame, before anything waits on them.
[[maybe_unused]] const bool kPollPhase =
    FramePhases::Add(FramePhases::Stage::Network, [] { HttpClient::Instance().Poll(); });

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

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("cannot create the HTTP client (curl_multi_init failed)");
}

HttpClient::~HttpClient() {
    auto running = impl_->running;  // Release edits the set
    for (HttpRequest* request : running) {
        Release(*request);
        request->Fail("cancelled: the HTTP client shut down");
    }
    curl_multi_cleanup(impl_->multi);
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
    if (CURLMcode rc = curl_multi_add_handle(impl_->multi, request->EasyHandle()); rc != CURLM_OK) {
        request->Fail(std::string("cannot start the transfer: ") + curl_multi_strerror(rc));
        return request;
    }
    request->client_ = this;
    impl_->running.insert(request.get());
    return request;
}

void HttpClient::Release(HttpRequest& request) {
    curl_multi_remove_handle(impl_->multi, request.EasyHandle());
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
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copy out first: the message dies with the handle's removal.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        for (HttpRequest* request : impl_->running) {
            if (request->EasyHandle() != easy) continue;
            Release(*request);
            request->Finish(code);
            break;
        }
    }
}

const HttpResult& HttpClient::Wait(HttpRequest& request) {
    if (!request.Done() && request.client_ != this)
        throw std::logic_error("HttpClient::Wait: the request for " + request.url() +
                               " runs on another client");
    while (!request.Done()) {
        Poll();
        if (!request.Done()) curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
    }
    return request.Result();
}

int HttpClient::Running() const {
    return static_cast<int>(impl_->running.size());
}
