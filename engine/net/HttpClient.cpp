#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

#include "engine/net/HttpRules.h"
#include "engine/platform/Application.h"

struct HttpClient::Impl {
    CURLM* multi = nullptr;
};

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
    });
}

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("cannot create the HTTP client (curl_multi_init failed)");
}

HttpClient::~HttpClient() {
    FailRunning(HttpRules::kCancelled);
    curl_multi_cleanup(impl_->multi);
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
    running_.insert(request.get());
    return request;
}

void HttpClient::Release(HttpRequest& request) {
    curl_multi_remove_handle(impl_->multi, request.EasyHandle());
    running_.erase(&request);
    request.client_ = nullptr;
}

void HttpClient::Poll() {
    if (running_.empty()) return;
    if (!Application::internetReachable()) {  // the network went away under the transfers
        FailRunning(kOfflineError);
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
        for (HttpRequest* request : running_) {
            if (request->EasyHandle() != easy) continue;
            Release(*request);
            request->Finish(code);
            break;
        }
    }
}

const HttpResult& HttpClient::Wait(HttpRequest& request) {
    CheckWaitable(request);
    while (!request.Done()) {
        Poll();
        if (!request.Done()) curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
    }
    return request.Result();
}
