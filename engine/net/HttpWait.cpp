/*
 * Lets a routine co_await an HTTP request: the wait owns the request, reports its completion
 * through Ready and moves the outcome out on resume.
 */
#include "engine/net/HttpWait.h"

HttpWait::HttpWait(std::unique_ptr<HttpRequest> request) : request_(std::move(request)) {}

// A null request counts as ready, so the routine gets an error instead of waiting forever.
bool HttpWait::Ready() {
    return !request_ || request_->Done();
}

HttpResult HttpWait::await_resume() {
    if (request_) return request_->TakeResult();
    HttpResult none;
    none.error = "no request";
    return none;
}

HttpWait HttpGet(std::string url, HttpBodyKind kind, const std::vector<std::string>& headers) {
    return HttpWait(HttpClient::Instance().Get(std::move(url), kind, headers));
}

HttpWait HttpGetImage(std::string url) {
    return HttpWait(HttpClient::Instance().GetImage(std::move(url)));
}

HttpWait HttpHead(std::string url) {
    return HttpWait(HttpClient::Instance().Head(std::move(url)));
}
