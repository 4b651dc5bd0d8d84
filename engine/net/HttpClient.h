#pragma once
// The game's HTTP client over libcurl's multi interface. Nothing runs in the background: the frame loop
// calls Poll() once a frame and requests complete inside it, on the main thread. Tools may block with
// Wait(). TLS certificates are always verified; only http and https are allowed.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

class ServiceOwner;

class HttpClient {
public:
    HttpClient();   // a client of its own (tools, tests); the game uses Instance()
    ~HttpClient();  // requests still running end as failed ("cancelled")
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& Instance();  // the process-wide client, created on first use
    static HttpClient* Existing();  // the process-wide client if one was made, else null
    static void Shutdown();         // ends the process-wide client and its requests (tests, process end)
    static std::unique_ptr<ServiceOwner> MakeState();  // the slot the engine context holds it in

    HttpLimits limits;  // applies to requests started after a change

    // GET, the body as bytes within the kind's cap; headers are extra request header lines.
    std::unique_ptr<HttpRequest> Get(std::string url, HttpBodyKind kind = HttpBodyKind::Document,
                                     const std::vector<std::string>& headers = {});
    std::unique_ptr<HttpRequest> GetImage(std::string url);  // body decoded as PNG or JPEG into texture
    std::unique_ptr<HttpRequest> Head(std::string url);      // status only, no body

    void Poll();                                   // advances every transfer; finished ones complete here
    const HttpResult& Wait(HttpRequest& request);  // polls until this client's request is done
    int Running() const;                           // transfers still in flight

private:
    friend class HttpRequest;
    struct Impl;

    std::unique_ptr<HttpRequest> Start(std::string url, bool head, bool decodeImage, size_t cap,
                                       const std::vector<std::string>& headers = {});
    void Release(HttpRequest& request);                    // takes a running request off the transport
    void FailRunning(const std::string& why);              // ends every running request with `why`
    void CheckWaitable(const HttpRequest& request) const;  // Wait's request is done or ours

    std::unique_ptr<Impl> impl_;                // the transport's side
    std::unordered_set<HttpRequest*> running_;  // not owned: each request tells us when it goes
};
