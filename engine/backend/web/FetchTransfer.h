#pragma once
// What the browser's HTTP transport knows of one request in flight: the fetch, what its callbacks
// have reported so far, and the clock the desktop's time limits are measured on.

#include <cstddef>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRules.h"

struct emscripten_fetch_t;

struct FetchTransfer {
    enum class End { Running, Loaded, Failed };

    ~FetchTransfer();
    void Stop();  // ends the fetch (aborting it if it still runs); no callback reaches us after it

    emscripten_fetch_t* fetch = nullptr;
    HttpLimits limits;
    size_t cap = 0;            // body bytes allowed
    bool decodeImage = false;  // the body must decode as PNG or JPEG
    End ended = End::Running;  // set by the fetch's callbacks
    bool overCap = false;      // the body (or its declared length) is past the cap
    HttpTimeOut timedOut = HttpTimeOut::None;
    HttpProgress progress;  // ms of emscripten_get_now()
};
