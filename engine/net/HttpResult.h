#pragma once
// The outcome of one HTTP request.

#include <memory>
#include <string>

#include "engine/media/Texture.h"

struct HttpResult {
    bool success = false;              // the transfer completed and the status is below 400
    long status = 0;                   // HTTP status of the last response; 0 when none arrived
    std::string body;                  // response body bytes (empty for HEAD)
    std::string error;                 // what went wrong, for the log; empty on success
    std::shared_ptr<Texture> texture;  // the decoded body of an image request that succeeded
    std::string etag;                  // the last response's ETag header, as sent; empty when none
    std::string lastModified;          // its Last-Modified header, as sent; empty when none
};
