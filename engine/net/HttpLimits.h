#pragma once
// What a download may cost before the client gives up on it.

#include <cstddef>

// What a GET body is for; each kind has its own size cap.
enum class HttpBodyKind {
    Document,  // JSON and other text, up to HttpLimits::documentBytes
    Image,     // PNG or JPEG bytes, up to HttpLimits::imageBytes
    Video,     // a house-ad video, up to HttpLimits::videoBytes
};

// Time and size limits of every request; tests shrink them to provoke each failure quickly.
struct HttpLimits {
    long connectSeconds = 10;                // no connection after this long fails the request
    long totalSeconds = 120;                 // the whole request, redirects included
    long stallSeconds = 30;                  // slower than stallBytesPerSecond for this long fails it
    long stallBytesPerSecond = 1024;         // the slowest transfer rate still counted as progress
    size_t documentBytes = size_t{1} << 20;  // body cap of HttpBodyKind::Document
    size_t imageBytes = size_t{16} << 20;    // body cap of HttpBodyKind::Image
    size_t videoBytes = size_t{64} << 20;    // body cap of HttpBodyKind::Video
};
