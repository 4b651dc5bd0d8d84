/*
 * Accepts an address by its scheme alone; what follows is not examined.
 */
#include "engine/platform/UrlScheme.h"

#include <cctype>

namespace {
// Lowers the text but not the prefix, so prefixes must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlScheme::IsOpenable(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}
