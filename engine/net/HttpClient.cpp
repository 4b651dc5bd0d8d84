/*
 * Runs HTTP transfers on one libcurl multi handle, moved forward only when Poll() is called.
 * Start() adds a request's easy handle to it and records the request in running_; Poll() hands
 * each finished transfer to its request's Finish(). Release() undoes that registration before a
 * running request is finished or failed.
 */
#include "engine/net/HttpClient.h"

#include <stdexcept>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpRules.h"
#include "engine/platform/Application.h"

struct HttpClient::Impl {
    CURLM* multi = nullptr;  // made with the first transfer: a client that never sends needs no libcurl
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // Easy handles have to leave the multi handle before it is cleaned up.
    FailRunning(HttpRules::kCancelled);
    if (impl_->multi) CurlLibrary::Get().multiCleanup(impl_->multi);
}

std::unique_ptr<HttpRequest> HttpClient::Start(std::string url, bool head, bool decodeImage, size_t cap,
                                               const std::vector<std::string>& headers) {
    auto request = std::make_unique<HttpRequest>(HttpRequest::Key{}, std::move(url));
    // A request that cannot start is still returned, but never enters running_.
    if (!request->Start(limits, head, decodeImage, cap, headers)) return request;
    if (!impl_->multi) impl_->multi = CurlLibrary::Get().multiInit();
    if (!impl_->multi) {
        request->Fail("cannot start the transfer (curl_multi_init failed)");
        return request;
    }
    if (CURLMcode rc = CurlLibrary::Get().multiAddHandle(impl_->multi, request->EasyHandle());
        rc != CURLM_OK) {
        request->Fail(std::string("cannot start the transfer: ") + CurlLibrary::Get().multiStrerror(rc));
        return request;
    }
    // Set only once the handle is added, so a non-null client_ goes with membership of running_.
    request->client_ = this;
    running_.insert(request.get());
    return request;
}

void HttpClient::Release(HttpRequest& request) {
    CurlLibrary::Get().multiRemoveHandle(impl_->multi, request.EasyHandle());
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
    CurlLibrary::Get().multiPerform(impl_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = CurlLibrary::Get().multiInfoRead(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copy out first: the message dies with the handle's removal.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        for (HttpRequest* request : running_) {
            if (request->EasyHandle() != easy) continue;
            // Release erases from the set this loop walks, so the break below must stay: the
            // iterator is no longer valid.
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
        // Sleeps until there is socket activity, at most 100 ms, so the loop does not spin;
        // skipped when Poll() has just completed the request.
        if (!request.Done()) CurlLibrary::Get().multiPoll(impl_->multi, nullptr, 0, 100, nullptr);
    }
    return request.Result();
}
