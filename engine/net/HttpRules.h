#pragma once
// What both HTTP transports (libcurl's on the desktop, the browser's fetch) share: which cap a body
// kind has, how a transfer that measures its own limits tells a stall from a slow start, and the
// texts of every failure, so a request fails the same way, in the same words, on either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpResult.h"

// The error of every request made while the device reports no network.
inline constexpr const char* kOfflineError = "Couldn't connect to server (the device is offline)";

// Which of the limits ended a transfer.
enum class HttpTimeOut { None, Connect, Stall, Total };

// A transfer's progress as seen by a transport that has no time-outs of its own: the time-outs
// measured on it, in milliseconds of any steady clock.
struct HttpProgress {
    double started = 0;        // ms, when the request went out
    bool headersSeen = false;  // the response's status line has arrived
    uint64_t loaded = 0;       // body bytes so far
    double windowStart = 0;    // ms: start of the current stall window
    uint64_t windowBytes = 0;  // body bytes at the start of the stall window

    void Start(double nowMs) { started = windowStart = nowMs; }
    // The limit the transfer has passed by `nowMs`, if any; a window fast enough starts the next.
    HttpTimeOut PastLimit(const HttpLimits& limits, double nowMs);
};

class HttpRules {
public:
    static size_t CapOf(const HttpLimits& limits, HttpBodyKind kind);  // the body cap of a GET

    static std::string TooLarge(size_t cap);  // "body larger than 1 MiB limit"
    static std::string TimedOut(HttpTimeOut which, const HttpLimits& limits);
    static std::string StatusError(long status, std::string_view reason);  // "HTTP error 404 Not Found"
    static std::string UnsupportedProtocol(std::string_view protocol, std::string_view url);
    static constexpr const char* kCancelled = "cancelled: the HTTP client shut down";

    // An image request's body decoded into result.texture; a body that does not decode fails it.
    static void DecodeImage(HttpResult& result);
};
