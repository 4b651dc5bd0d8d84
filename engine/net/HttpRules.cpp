/*
 * Holds the decisions and wording for HTTP outcomes: which body cap applies, which time limit a
 * transfer has passed, how a failure reads and whether an image body decodes. PastLimit is meant
 * to be polled with a rising clock and keeps its stall window in HttpProgress between calls. The
 * HttpRules functions keep no state of their own; DecodeImage changes the result it is given.
 */
#include "engine/net/HttpRules.h"

#include <span>

namespace {

// Picks the largest unit that divides evenly, so the text is exact: 1048576 gives "1 MiB", 1536
// gives "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string RateText(long bytesPerSecond) {
    if (bytesPerSecond >= 1024 && bytesPerSecond % 1024 == 0)
        return std::to_string(bytesPerSecond / 1024) + " KiB/s";
    return std::to_string(bytesPerSecond) + " B/s";
}

}  // namespace

// Until the headers arrive only the connect and total limits apply. The first stall window starts
// with the request, so it includes the wait for headers.
HttpTimeOut HttpProgress::PastLimit(const HttpLimits& limits, double nowMs) {
    const double seconds = (nowMs - started) / 1000;
    if (!headersSeen && seconds >= static_cast<double>(limits.connectSeconds)) return HttpTimeOut::Connect;
    if (seconds >= static_cast<double>(limits.totalSeconds)) return HttpTimeOut::Total;
    const double window = (nowMs - windowStart) / 1000;
    if (!headersSeen || window < static_cast<double>(limits.stallSeconds)) return HttpTimeOut::None;
    // With a 10 s window, 5000 new bytes make 500 B/s, a stall if the limit is 1000.
    const double rate = static_cast<double>(loaded - windowBytes) / window;
    if (rate < static_cast<double>(limits.stallBytesPerSecond)) return HttpTimeOut::Stall;
    windowStart = nowMs;
    windowBytes = loaded;
    return HttpTimeOut::None;
}

size_t HttpRules::CapOf(const HttpLimits& limits, HttpBodyKind kind) {
    switch (kind) {
        case HttpBodyKind::Document:
            return limits.documentBytes;
        case HttpBodyKind::Image:
            return limits.imageBytes;
        case HttpBodyKind::Video:
            return limits.videoBytes;
    }
    // Reached only by a value outside the enum.
    return limits.documentBytes;
}

std::string HttpRules::TooLarge(size_t cap) {
    return "body larger than " + SizeText(cap) + " limit";
}

std::string HttpRules::TimedOut(HttpTimeOut which, const HttpLimits& limits) {
    switch (which) {
        case HttpTimeOut::Connect:
            return "connect timed out after " + std::to_string(limits.connectSeconds) + " s";
        case HttpTimeOut::Stall:
            return "transfer stalled (under " + RateText(limits.stallBytesPerSecond) + " for " +
                   std::to_string(limits.stallSeconds) + " s)";
        // None has no text of its own and falls back to the total limit's.
        case HttpTimeOut::Total:
        case HttpTimeOut::None:
            break;
    }
    return "request took longer than " + std::to_string(limits.totalSeconds) + " s";
}

std::string HttpRules::StatusError(long status, std::string_view reason) {
    return "HTTP error " + std::to_string(status) + (reason.empty() ? "" : " " + std::string(reason));
}

std::string HttpRules::UnsupportedProtocol(std::string_view protocol, std::string_view url) {
    return "unsupported protocol \"" + std::string(protocol) + "\" in \"" + std::string(url) +
           "\" (only http and https)";
}

// A failed result is left alone, so a 404 keeps its status error and its body is not decoded.
void HttpRules::DecodeImage(HttpResult& result) {
    if (!result.success) return;
    std::string why;
    const auto* first = reinterpret_cast<const uint8_t*>(result.body.data());
    result.texture = Texture::Decode(std::span(first, result.body.size()), &why);
    if (!result.texture) {
        result.success = false;
        result.error = "body is not a usable image: " + why;
    }
}
