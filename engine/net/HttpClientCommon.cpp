// HttpClient's part that both transports (libcurl's on the desktop, the browser's fetch) share: the
// process-wide client, owned by the engine context (made on first use, gone with a reset, so a fresh
// start has no transfers and default limits), the kinds of request, and the bookkeeping of the
// running set. Each transport's own file starts, polls and waits for transfers.
#include <stdexcept>
#include <unordered_set>

#include "engine/base/ServiceSlot.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRules.h"
#include "engine/platform/FramePhases.h"

namespace {

struct HttpService {
    std::unique_ptr<HttpClient> client;
};

std::unique_ptr<HttpClient>& Slot() {
    return ServiceSlot<HttpService>::Get().client;
}

// The game's requests advance once a frame, before anything waits on them. A run that never asked
// for anything never makes a client.
[[maybe_unused]] const bool kPollPhase = FramePhases::Add(FramePhases::Stage::Network, [] {
    if (HttpClient* client = HttpClient::Existing()) client->Poll();
});

}  // namespace

HttpClient& HttpClient::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<HttpClient>();
    return *slot;
}

HttpClient* HttpClient::Existing() {
    return ServiceSlot<HttpService>::Installed() ? Slot().get() : nullptr;
}

void HttpClient::Shutdown() {
    if (ServiceSlot<HttpService>::Installed()) Slot().reset();
}

std::unique_ptr<ServiceOwner> HttpClient::MakeState() {
    return ServiceSlot<HttpService>::Make();
}

std::unique_ptr<HttpRequest> HttpClient::Get(std::string url, HttpBodyKind kind,
                                             const std::vector<std::string>& headers) {
    return Start(std::move(url), false, false, HttpRules::CapOf(limits, kind), headers);
}

std::unique_ptr<HttpRequest> HttpClient::GetImage(std::string url) {
    return Start(std::move(url), false, true, limits.imageBytes);
}

std::unique_ptr<HttpRequest> HttpClient::Head(std::string url) {
    return Start(std::move(url), true, false, 0);
}

void HttpClient::FailRunning(const std::string& why) {
    auto running = running_;  // Release edits the set
    for (HttpRequest* request : running) {
        Release(*request);
        request->Fail(why);
    }
}

void HttpClient::CheckWaitable(const HttpRequest& request) const {
    if (!request.Done() && request.client_ != this)
        throw std::logic_error("HttpClient::Wait: the request for " + request.url() +
                               " runs on another client");
}

int HttpClient::Running() const {
    return static_cast<int>(running_.size());
}
