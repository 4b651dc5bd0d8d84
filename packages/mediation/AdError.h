#pragma once
// Why an ad failed to load or to open.

#include <string>

class AdError {
public:
    AdError() = default;
    AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}

    int code() const { return code_; }                       // the SDK's error code; 0 for none
    const std::string& message() const { return message_; }  // what went wrong
    std::string ToString() const;                            // "code N: message", as the log shows it

private:
    int code_ = 0;
    std::string message_;
};
