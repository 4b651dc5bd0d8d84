#include "engine/platform/Share.h"

#include "engine/io/Log.h"

namespace {
std::function<void(const ShareRequest&)> shareHandler;
std::vector<ShareRequest> requests;
}  // namespace

void Share::StartActivity(const Intent& intent) {
    const Intent* target = intent.target();
    if (intent.action() != Intent::ACTION_CHOOSER || !target || target->action() != Intent::ACTION_SEND) {
        Log::Warning("Share: nothing handles the intent '" + intent.action() + "'");
        return;
    }
    ShareRequest request{target->action(), target->getStringExtra(Intent::EXTRA_TEXT), target->type(),
                         intent.getStringExtra(Intent::EXTRA_TITLE)};
    requests.push_back(request);
    Log::Info("Share (" + request.type + "): " + request.text);
    if (shareHandler) shareHandler(request);
}

void Share::SetHandler(std::function<void(const ShareRequest&)> handler) {
    shareHandler = std::move(handler);
}

const std::vector<ShareRequest>& Share::Requests() {
    return requests;
}

void Share::ResetForTests() {
    shareHandler = nullptr;
    requests.clear();
}
