#pragma once
// The authoring inspector's check that a configured web address answers.

#include <string>

class URLValidator {
public:
    // Sends a HEAD request and blocks until it ends; false on a connection error, an HTTP status of
    // 400 or above, or an address that cannot be requested at all.
    static bool CheckURLExists(const std::string& url);
};
