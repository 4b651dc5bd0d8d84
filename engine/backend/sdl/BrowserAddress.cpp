#include "engine/backend/sdl/BrowserAddress.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view storeWeb = "https://play.google.com/store/";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// xdg-open and the browser read the address as one argument; a space or a control character in
// it is never part of a link the game makes.
bool Plain(std::string_view url) {
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string BrowserAddress::For(std::string_view url) {
    if (!Plain(url)) return "";
    for (std::string_view web : {"http://", "https://"})
        if (StartsWithNoCase(url, web)) return url.size() > web.size() ? std::string(url) : "";
    if (StartsWithNoCase(url, "file://")) return url.size() > 7 ? std::string(url) : "";
    if (!StartsWithNoCase(url, "market://")) return "";
    // The store's two link forms, details and search, have web pages under the same query.
    std::string_view rest = url.substr(9);
    if (StartsWithNoCase(rest, "details?") && rest.size() > 8)
        return std::string(storeWeb) + "apps/details?" + std::string(rest.substr(8));
    if (StartsWithNoCase(rest, "search?") && rest.size() > 7)
        return std::string(storeWeb) + "search?" + std::string(rest.substr(7));
    return "";
}
