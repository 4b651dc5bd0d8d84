// HttpRequest in the browser: one emscripten_fetch (an XMLHttpRequest underneath). The browser calls
// back between frames; the callbacks only note what happened, and HttpClient::Poll turns that into the
// result inside the frame, as on the desktop. The limits and the error texts are the desktop's
// (HttpRules): the browser has no connect or stall time-out of its own, so Poll measures them.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/backend/web/FetchTransfer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Application.h"

namespace {

// The host part of an absolute http(s) address, for the messages.
std::string_view HostOf(std::string_view url) {
    size_t start = url.find("://");
    if (start == url.npos) return url;
    url.remove_prefix(start + 3);
    return url.substr(0, url.find_first_of("/?#"));
}

// Empty when the address is an absolute http or https one; otherwise why not (the desktop's texts).
std::string CheckUrl(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return "malformed URL \"" + url + "\" (Bad scheme)";
    std::string protocol = url.substr(0, colon);
    for (char& c : protocol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (protocol != "http" && protocol != "https") return HttpRules::UnsupportedProtocol(protocol, url);
    if (HostOf(url).empty()) return "malformed URL \"" + url + "\" (No host part in the URL)";
    return {};
}

// The fetch's XMLHttpRequest, stopped: no event of it reaches the page afterwards.
// clang-format off
EM_JS(void, AbortFetch, (int id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});
// clang-format on

// Whether the runtime can make requests at all: a page can, node (the headless check) cannot.
// clang-format off
EM_JS(int, CanFetch, (), { return typeof XMLHttpRequest != 'undefined' ? 1 : 0; });
// clang-format on

// A response header's value (names as the browser gives them: lower case); empty when absent. A
// cross-origin page sees only the headers the server exposes (Access-Control-Expose-Headers).
std::string HeaderOf(emscripten_fetch_t* fetch, std::string_view name) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    all.resize(length);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find("\r\n", at);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string key(line.substr(0, colon));
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (key == name) {
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
                return std::string(value);
            }
        }
        at = end + 2;
    }
    return {};
}

HttpRequest* RequestOf(emscripten_fetch_t* fetch) {
    return static_cast<HttpRequest*>(fetch->userData);
}

}  // namespace

// The browser's side of a request in flight.
struct HttpRequest::Transfer : FetchTransfer {};

void FetchTransfer::Stop() {
    if (!fetch) return;
    // Closing a fetch still in flight leaves its XMLHttpRequest running, and that would write into
    // the freed record when it ends: abort it first. The close reports an error we no longer want.
    fetch->userData = nullptr;
    if (fetch->readyState != 4) AbortFetch(static_cast<int>(fetch->id));
    emscripten_fetch_close(fetch);
    fetch = nullptr;
}

FetchTransfer::~FetchTransfer() {
    Stop();
}

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    if (client_) client_->Release(*this);
}

HttpResult HttpRequest::TakeResult() {
    return std::move(result_);
}

void* HttpRequest::EasyHandle() const {
    return transfer_.get();
}

bool HttpRequest::Start(const HttpLimits& limits, bool head, bool decodeImage, size_t cap,
                        const std::vector<std::string>& headers) {
    // A device without a network cannot send anything: the request fails at once, as a phone's would.
    if (!Application::internetReachable()) {
        Fail(kOfflineError);
        return false;
    }
    if (std::string why = CheckUrl(url_); !why.empty()) {
        Fail(std::move(why));
        return false;
    }
    if (!CanFetch()) {
        Fail("Couldn't connect to server " + std::string(HostOf(url_)) + " (no network in this runtime)");
        return false;
    }
    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.limits = limits;
    t.cap = cap;
    t.decodeImage = decodeImage;
    t.progress.Start(emscripten_get_now());

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, head ? "HEAD" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalSeconds) * 1000;
    attr.userData = this;
    // "Name: value" lines as the fetch wants them: name, value, ..., null. The fetch copies them.
    std::vector<std::string> parts;
    for (const std::string& header : headers) {
        const size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        size_t value = colon + 1;
        while (value < header.size() && header[value] == ' ') ++value;
        parts.push_back(header.substr(0, colon));
        parts.push_back(header.substr(value));
    }
    std::vector<const char*> lines;
    for (const std::string& part : parts) lines.push_back(part.c_str());
    lines.push_back(nullptr);
    if (!parts.empty()) attr.requestHeaders = lines.data();
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        if (HttpRequest* request = RequestOf(fetch)) request->transfer_->ended = FetchTransfer::End::Loaded;
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        if (HttpRequest* request = RequestOf(fetch)) request->transfer_->ended = FetchTransfer::End::Failed;
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        HttpRequest* request = RequestOf(fetch);
        if (!request) return;
        FetchTransfer& transfer = *request->transfer_;
        transfer.progress.headersSeen = true;
        // Loading to memory, the progress tells how far the body is (dataOffset) and what the response
        // declared (totalBytes); either past the cap ends the transfer.
        transfer.progress.loaded = fetch->dataOffset;
        if (fetch->dataOffset > transfer.cap || fetch->totalBytes > transfer.cap) transfer.overCap = true;
    };
    attr.onreadystatechange = [](emscripten_fetch_t* fetch) {
        if (HttpRequest* request = RequestOf(fetch); request && fetch->readyState >= 2)
            request->transfer_->progress.headersSeen = true;
    };
    t.fetch = emscripten_fetch(&attr, url_.c_str());
    if (!t.fetch) {
        Fail("cannot start the transfer (emscripten_fetch failed)");
        return false;
    }
    return true;
}

void HttpRequest::Finish(int) {
    Transfer& t = *transfer_;
    emscripten_fetch_t* fetch = t.fetch;
    const double elapsed = (emscripten_get_now() - t.progress.started) / 1000;
    result_.status = fetch->status;
    if (fetch->readyState >= 2) {
        result_.etag = HeaderOf(fetch, "etag");
        result_.lastModified = HeaderOf(fetch, "last-modified");
    }

    if (t.overCap || fetch->numBytes > t.cap) {
        result_.status = fetch->status;
        result_.error = HttpRules::TooLarge(t.cap);
    } else if (t.timedOut == HttpTimeOut::Connect) {
        result_.status = 0;
        result_.error = HttpRules::TimedOut(HttpTimeOut::Connect, t.limits);
    } else if (t.timedOut == HttpTimeOut::Stall) {
        result_.error = HttpRules::TimedOut(HttpTimeOut::Stall, t.limits);
    } else if (t.timedOut == HttpTimeOut::Total ||
               (fetch->status == 0 && elapsed >= static_cast<double>(t.limits.totalSeconds))) {
        result_.status = 0;
        result_.error = HttpRules::TimedOut(HttpTimeOut::Total, t.limits);
    } else if (fetch->status == 0) {
        // A refused connection, an unknown host and a response the page may not read (no CORS
        // headers) all look the same from inside a page.
        result_.error = "Couldn't connect to server " + std::string(HostOf(url_)) +
                        " (refused, unreachable, or not readable by this page)";
    } else if (fetch->status >= 400) {
        result_.body.assign(fetch->data ? fetch->data : "", fetch->data ? fetch->numBytes : 0);
        result_.error = HttpRules::StatusError(fetch->status, fetch->statusText);
    } else {
        // 2xx; and 304 (Not Modified), which the fetch reports as an error: an empty, successful answer.
        result_.success = true;
        if (fetch->status < 300 && fetch->data) result_.body.assign(fetch->data, fetch->numBytes);
    }

    if (t.decodeImage) HttpRules::DecodeImage(result_);
    transfer_.reset();
    done_ = true;
}

void HttpRequest::Fail(std::string error) {
    result_.success = false;
    result_.error = std::move(error);
    result_.texture.reset();
    transfer_.reset();
    done_ = true;
}
