#pragma once
// Awaiting an HTTP request in a timed routine:
//
//   HttpResult r = co_await HttpGet(url);
//   HttpResult icon = co_await HttpGetImage(iconUrl);
//
// The request runs on HttpClient::Instance(). A routine ended while it waits (its object deactivated or
// destroyed) destroys the wait, which cancels the transfer.

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/time/Routine.h"

class HttpWait : public RoutineWait {
public:
    explicit HttpWait(std::unique_ptr<HttpRequest> request);  // waits on a started request
    bool Ready() override;                                    // true once the request is done
    HttpResult await_resume();                                // the request's outcome

private:
    std::unique_ptr<HttpRequest> request_;
};

// GET, body as bytes; headers are extra request header lines ("If-None-Match: \"x\"").
HttpWait HttpGet(std::string url, HttpBodyKind kind = HttpBodyKind::Document,
                 const std::vector<std::string>& headers = {});
HttpWait HttpGetImage(std::string url);  // GET, body decoded as a PNG or JPEG image
HttpWait HttpHead(std::string url);      // HEAD, status only
