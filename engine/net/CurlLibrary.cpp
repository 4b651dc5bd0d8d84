/*
 * Opens libcurl with dlopen and fills a table of function pointers that callers reach through
 * Get(). The first call looks up each function by name, then runs curl_global_init through the
 * table itself; later calls return the same finished table. A missing library, a missing symbol or
 * a failed initialisation throws std::runtime_error.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

template <class Fn>
void Resolve(void* library, Fn*& slot, const char* name) {
    // dlsym matches the name alone, so the cast is right only while the slot's declared type
    // agrees with curl's own signature.
    slot = reinterpret_cast<Fn*>(dlsym(library, name));
    if (!slot) throw std::runtime_error(std::string("cannot use libcurl: it has no ") + name);
}

}  // namespace

// Loaded once for the process and never unloaded, as curl_global_init wants; a failure to load is
// thrown again at every use.
const CurlLibrary& CurlLibrary::Get() {
    // A throw leaves the static uninitialised, so the next Get() starts again from dlopen.
    static const CurlLibrary loaded = [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) throw std::runtime_error(std::string("cannot load libcurl: ") + dlerror());
        CurlLibrary c;
        Resolve(library, c.globalInit, "curl_global_init");
        Resolve(library, c.multiInit, "curl_multi_init");
        Resolve(library, c.multiCleanup, "curl_multi_cleanup");
        Resolve(library, c.multiAddHandle, "curl_multi_add_handle");
        Resolve(library, c.multiRemoveHandle, "curl_multi_remove_handle");
        Resolve(library, c.multiPerform, "curl_multi_perform");
        Resolve(library, c.multiInfoRead, "curl_multi_info_read");
        Resolve(library, c.multiPoll, "curl_multi_poll");
        Resolve(library, c.multiStrerror, "curl_multi_strerror");
        Resolve(library, c.easyInit, "curl_easy_init");
        Resolve(library, c.easyCleanup, "curl_easy_cleanup");
        Resolve(library, c.easySetopt, "curl_easy_setopt");
        Resolve(library, c.easyGetinfo, "curl_easy_getinfo");
        Resolve(library, c.easyStrerror, "curl_easy_strerror");
        Resolve(library, c.slistAppend, "curl_slist_append");
        Resolve(library, c.slistFreeAll, "curl_slist_free_all");
        Resolve(library, c.url, "curl_url");
        Resolve(library, c.urlCleanup, "curl_url_cleanup");
        Resolve(library, c.urlSet, "curl_url_set");
        Resolve(library, c.urlGet, "curl_url_get");
        Resolve(library, c.urlStrerror, "curl_url_strerror");
        Resolve(library, c.free, "curl_free");
        // Comes after the lookups because it is called through a slot they fill.
        if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
        return c;
    }();
    return loaded;
}
