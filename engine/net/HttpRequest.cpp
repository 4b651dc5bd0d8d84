/*
 * Runs one HTTP transfer on a libcurl easy handle and turns its outcome into an HttpResult. Start
 * checks the network and the address, then sets up the handle. While the transfer runs, two
 * callbacks write the body, reason phrase and validators into result_ and transfer_, and Finish
 * then settles success or the error text from curl's final code. Fail and Finish both drop the
 * Transfer and set done_, so a finished request holds no curl handle. curl keeps raw pointers to
 * the request and its Transfer, so neither may move or go away while the handle is in use.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>
#include <chrono>
#include <string_view>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"

struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    HttpLimits limits;
    size_t cap = 0;            // body bytes allowed
    bool decodeImage = false;  // the body must decode as PNG or JPEG
    bool overCap = false;      // the write callback refused the body for its size
    std::string reason;        // reason phrase of the latest status line
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;  // extra request headers
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    // The easy handle goes first because it still refers to the header list. curl_slist_free_all
    // accepts null, which is what a request without extra headers passes.
    ~Transfer() {
        if (easy) CurlLibrary::Get().easyCleanup(easy);
        CurlLibrary::Get().slistFreeAll(headers);
    }
};

namespace {

// Empty when curl would take the address; otherwise why not. Checked up front so that a typo in a
// setting reads as such instead of as a DNS failure of a guessed "http://" address.
std::string CheckUrl(const std::string& url) {
    const CurlLibrary& curl = CurlLibrary::Get();
    std::unique_ptr<CURLU, decltype(curl.urlCleanup)> parsed(curl.url(), curl.urlCleanup);
    if (!parsed) return "cannot parse URL (out of memory)";
    // With flags 0 curl does not guess a scheme, so "example.com/a" is refused here.
    if (CURLUcode rc = CurlLibrary::Get().urlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0);
        rc != CURLUE_OK)
        return std::string("malformed URL \"") + url + "\" (" + CurlLibrary::Get().urlStrerror(rc) + ")";
    // curl allocates the scheme string, so it is copied and then freed. If the call fails it stays
    // null, and the empty protocol is rejected below.
    char* scheme = nullptr;
    CurlLibrary::Get().urlGet(parsed.get(), CURLUPART_SCHEME, &scheme, 0);
    std::string protocol = scheme ? scheme : "";
    CurlLibrary::Get().free(scheme);
    if (protocol != "http" && protocol != "https") return HttpRules::UnsupportedProtocol(protocol, url);
    return {};
}

// The value of a header line when its name is `name` (any case); empty otherwise.
std::string_view HeaderValue(std::string_view line, std::string_view name) {
    // The colon must follow the name directly: for "ETag" it has to be at index 4, so a longer
    // name with the same start does not match. The size test keeps that index in range.
    if (line.size() <= name.size() || line[name.size()] != ':') return {};
    // std::tolower is undefined for negative values, hence the casts for bytes above 127.
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return {};
    // The result is a view into the caller's line, so it must be copied before that buffer goes
    // away.
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    return value;
}

}  // namespace

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

// Members are destroyed after this body, so the easy handle still exists while Release runs.
HttpRequest::~HttpRequest() {
    if (client_) client_->Release(*this);
}

// Leaves result_ moved from, so the outcome can be taken only once; done_ stays true.
HttpResult HttpRequest::TakeResult() {
    return std::move(result_);
}

// Null before Start creates the transfer and again after Finish or Fail drops it.
void* HttpRequest::EasyHandle() const {
    return transfer_ ? transfer_->easy : nullptr;
}

// Only prepares the handle; nothing is sent from here. On each false return Fail has already
// stored the error and set done_.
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
    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.easy = CurlLibrary::Get().easyInit();
    if (!t.easy) {
        Fail("cannot create a transfer (curl_easy_init failed)");
        return false;
    }
    t.limits = limits;
    t.cap = cap;
    t.decodeImage = decodeImage;

    // Lambdas without captures convert to the plain function pointers curl needs; the request
    // comes in through the user pointer.
    curl_write_callback onBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto& request = *static_cast<HttpRequest*>(user);
        const size_t length = size * count;
        // With a cap of 1000 and 900 bytes stored, a chunk of 100 is accepted and one of 200 is
        // refused. overCap lets Finish tell this refusal from other write errors.
        if (request.result_.body.size() + length > request.transfer_->cap) {
            request.transfer_->overCap = true;
            return 0;  // aborts the transfer
        }
        request.result_.body.append(data, length);
        return length;
    };
    curl_write_callback onHeader = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto& request = *static_cast<HttpRequest*>(user);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {  // "HTTP/1.1 404 Not Found": a new response, maybe after a redirect
            // In "HTTP/1.1 404 Not Found" the spaces found are at 8 and 12, so the reason is what
            // follows index 12. A status line without a second space gives an empty reason.
            size_t code = line.find(' ');
            size_t reason = code == line.npos ? line.npos : line.find(' ', code + 1);
            line = reason == line.npos ? std::string_view() : line.substr(reason + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
                line.remove_suffix(1);
            request.transfer_->reason = std::string(line);
            // Validators of a redirect must not be taken for those of the response that follows
            // it.
            request.result_.etag.clear();
            request.result_.lastModified.clear();
        } else if (auto etag = HeaderValue(line, "ETag"); !etag.empty()) {
            request.result_.etag = std::string(etag);
        } else if (auto modified = HeaderValue(line, "Last-Modified"); !modified.empty()) {
            request.result_.lastModified = std::string(modified);
        }
        // Any other count would make curl abort the transfer.
        return size * count;
    };

    CURLcode rc = CURLE_OK;
    // The first failure sticks and skips the later options, so one check at the end is enough.
    // curl_easy_setopt is variadic, so values need the exact type it expects, hence 1L and the
    // curl_off_t cast.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = CurlLibrary::Get().easySetopt(t.easy, option, value);
    };
    set(CURLOPT_URL, url_.c_str());
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    set(CURLOPT_TIMEOUT, limits.totalSeconds);
    set(CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    set(CURLOPT_USERAGENT, "Gallop/" GALLOP_VERSION);
    set(CURLOPT_HEADERFUNCTION, onHeader);
    set(CURLOPT_HEADERDATA, this);
    for (const std::string& header : headers) {
        // A failed append returns null and leaves the old list intact. Keeping the result apart
        // until it is checked lets ~Transfer still free that list.
        curl_slist* longer = CurlLibrary::Get().slistAppend(t.headers, header.c_str());
        if (!longer) {
            Fail("cannot set up the transfer: out of memory for its headers");
            return false;
        }
        t.headers = longer;
    }
    // curl does not copy the list, so it has to live as long as the handle.
    if (t.headers) set(CURLOPT_HTTPHEADER, t.headers);
    // A HEAD has no body to store or cap. For a GET without a declared length, the count in onBody
    // enforces the cap.
    if (head) {
        set(CURLOPT_NOBODY, 1L);
    } else {
        set(CURLOPT_WRITEFUNCTION, onBody);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));  // refuses a declared length at once
    }
    if (rc != CURLE_OK) {
        Fail(std::string("cannot set up the transfer: ") + CurlLibrary::Get().easyStrerror(rc));
        return false;
    }
    return true;
}

void HttpRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    Transfer& t = *transfer_;
    // Read before the code is judged, so a transfer that broke off midway still reports the status
    // it received.
    CurlLibrary::Get().easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &result_.status);

    // curl reports CURLE_OK for a 404 too, so the status decides here. The error response's body
    // is kept.
    if (code == CURLE_OK && result_.status >= 400) {
        result_.error = HttpRules::StatusError(result_.status, t.reason);
    } else if (code == CURLE_OK) {
        result_.success = true;
    } else {
        result_.body.clear();  // a torn body is no use to anyone
        std::string_view curlSays = t.errorBuffer;
        // The cap can be hit in two ways: curl refuses a declared length, or onBody refuses a
        // chunk.
        if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.overCap)) {
            result_.error = HttpRules::TooLarge(t.cap);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // curl reports all three limits with one code; tell them apart for the log.
            curl_off_t connectedAfter = 0;
            CurlLibrary::Get().easyGetinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
            const auto elapsed = std::chrono::steady_clock::now() - t.started;
            // Total is the fallback. With totalSeconds at 30, a time-out after 10 s with no
            // connect time reads as Connect, and one after 31 s as Total.
            HttpTimeOut which = HttpTimeOut::Total;
            if (curlSays.starts_with("Operation too slow"))
                which = HttpTimeOut::Stall;
            else if (connectedAfter == 0 && elapsed < std::chrono::seconds(t.limits.totalSeconds))
                which = HttpTimeOut::Connect;
            result_.error = HttpRules::TimedOut(which, t.limits);
        } else if (code == CURLE_URL_MALFORMAT) {
            result_.error = "malformed URL \"" + url_ + "\"";
        } else {
            result_.error = curlSays.empty() ? CurlLibrary::Get().easyStrerror(code) : std::string(curlSays);
        }
    }

    // Needs the success flag settled above, and may still turn it to false.
    if (t.decodeImage) HttpRules::DecodeImage(result_);
    // Comes last because t and the error text view point into the transfer.
    transfer_.reset();
    done_ = true;
}

// Also works before a transfer exists. Status and body are left as they were.
void HttpRequest::Fail(std::string error) {
    result_.success = false;
    result_.error = std::move(error);
    result_.texture.reset();
    transfer_.reset();
    done_ = true;
}
