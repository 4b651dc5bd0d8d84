#pragma once
// One HTTP transfer started by HttpClient. Whoever holds it owns it: destroying a request that is still
// running cancels it, so nothing ever calls back into freed memory.

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpResult.h"
#include "engine/net/HttpRules.h"

class HttpClient;

class HttpRequest {
    struct Key {  // only HttpClient can make requests
        explicit Key() = default;
    };

public:
    HttpRequest(Key, std::string url);  // made by HttpClient only
    ~HttpRequest();                     // cancels the transfer if it is still running
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }       // the address as given
    bool Done() const { return done_; }                   // true once Result() is final
    const HttpResult& Result() const { return result_; }  // the outcome; meaningful once Done()
    HttpResult TakeResult();                              // moves the outcome out (once Done())

private:
    friend class HttpClient;
    struct Transfer;  // the curl side, alive while the request runs

    // false: already failed. headers are extra request header lines ("If-None-Match: \"x\"").
    bool Start(const HttpLimits& limits, bool head, bool decodeImage, size_t cap,
               const std::vector<std::string>& headers);
    void Finish(int curlCode);     // turns the finished transfer into the result
    void Fail(std::string error);  // ends the request with an error, dropping the transfer
    void* EasyHandle() const;      // the curl easy handle of the running transfer

    std::string url_;
    bool done_ = false;
    HttpResult result_;
    std::unique_ptr<Transfer> transfer_;
    HttpClient* client_ = nullptr;  // the client whose multi handle drives the transfer
};
