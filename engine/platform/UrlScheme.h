#pragma once
// Which addresses the game may hand to the system: web pages and store links, nothing else (no
// files, no other apps' schemes, no empty text from a scene field left unset).

#include <string_view>

class UrlScheme {
public:
    // True for "http://", "https://" and "market://" addresses with something after the scheme;
    // the scheme is matched without regard to case.
    static bool IsOpenable(std::string_view url);
};
