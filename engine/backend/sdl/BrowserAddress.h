#pragma once
// What the desktop hands to the browser for an address the game opens. Web pages go as they are;
// a store link (market://details?id=...) becomes the store's web page, since a desktop has no store
// app to take it; a local folder (file://, from the authoring tools) goes to the file manager.
// Anything else, and any address with spaces or control characters, is not for the browser.

#include <string>
#include <string_view>

class BrowserAddress {
public:
    // The address to open, or "" when `url` is not one the desktop opens.
    static std::string For(std::string_view url);
};
