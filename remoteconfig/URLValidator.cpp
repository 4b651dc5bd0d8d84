#include "remoteconfig/URLValidator.h"

#include "engine/net/HttpClient.h"

bool URLValidator::CheckURLExists(const std::string& url) {
    try {
        // A client of its own: the inspector blocks here, and the game's transfers are none of its business.
        HttpClient client;
        std::unique_ptr<HttpRequest> request = client.Head(url);
        const HttpResult& result = client.Wait(*request);
        if (result.status == 0) return false;  // no response: connection error or a malformed address
        return result.status < 400 && result.success;
    } catch (const std::exception&) {
        return false;
    }
}
