#pragma once
// libcurl, loaded when the first request needs it rather than at exec: it and what it links
// (TLS, HTTP/2, LDAP, Kerberos ...) are thirty shared libraries, a third of the game's start-up,
// and a run that never goes online (offline, or before its first request) does without them.
// The functions are the library's own, reached through this table.

#include <curl/curl.h>

class CurlLibrary {
public:
    // The loaded library, initialised once (curl_global_init) for the rest of the process;
    // throws std::runtime_error when it cannot be loaded.
    static const CurlLibrary& Get();

    CURLcode (*globalInit)(long flags);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready);
    const char* (*multiStrerror)(CURLMcode code);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easyStrerror)(CURLcode code);
    curl_slist* (*slistAppend)(curl_slist* list, const char* line);
    void (*slistFreeAll)(curl_slist* list);
    CURLU* (*url)();
    void (*urlCleanup)(CURLU* url);
    CURLUcode (*urlSet)(CURLU* url, CURLUPart part, const char* content, unsigned int flags);
    CURLUcode (*urlGet)(const CURLU* url, CURLUPart part, char** content, unsigned int flags);
    const char* (*urlStrerror)(CURLUcode code);
    void (*free)(void* pointer);

private:
    CurlLibrary() = default;
};
