#pragma once
// What the browser's HTTP transport knows of one request in flight: the fetch, what its callbacks
// have reported so far, and the clock the desktop's time limits are measured on.

#include <cstddef>
#include <cstdint>

#include "engine/net/HttpLimits.h"

struct emscripten_fetch_t;

struct FetchTransfer {
    enum class End { Running, Loaded, Failed };
    enum class TimeOut { None, Connect, Stall, Total };

    ~FetchTransfer();
    void Stop();  // ends the fetch (aborting it if it still runs); no callback reaches us after it

    emscripten_fetch_t* fetch = nullptr;
    HttpLimits limits;
    size_t cap = 0;            // body bytes allowed
    bool decodeImage = false;  // the body must decode as PNG or JPEG
    End ended = End::Running;  // set by the fetch's callbacks
    bool headersSeen = false;  // the response's status line has arrived
    bool overCap = false;      // the body (or its declared length) is past the cap
    TimeOut timedOut = TimeOut::None;
    uint64_t loaded = 0;       // body bytes so far
    double started = 0;        // ms, emscripten_get_now()
    double windowStart = 0;    // ms: start of the current stall window
    uint64_t windowBytes = 0;  // body bytes at the start of the stall window
};
