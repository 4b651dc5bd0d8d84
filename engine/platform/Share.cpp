/*
 * Unpacks a chooser intent into a flat ShareRequest, records it and passes it to the handler, if
 * one is set.
 */
#include "engine/platform/Share.h"

#include "engine/base/ServiceSlot.h"
#include "engine/io/Log.h"

namespace {
struct ShareState {
    std::function<void(const ShareRequest&)> handler;
    std::vector<ShareRequest> requests;
};
ShareState& ShareSlot() {
    return ServiceSlot<ShareState>::Get();
}
}  // namespace

std::unique_ptr<ServiceOwner> Share::MakeState() {
    return ServiceSlot<ShareState>::Make();
}

void Share::StartActivity(const Intent& intent) {
    const Intent* target = intent.target();
    // The null test must come before target->action(), as an intent that is no chooser wraps
    // nothing.
    if (intent.action() != Intent::ACTION_CHOOSER || !target || target->action() != Intent::ACTION_SEND) {
        Log::Warning("Share: nothing handles the intent '" + intent.action() + "'");
        return;
    }
    // The title is read from the chooser, the rest from the intent inside it.
    ShareRequest request{target->action(), target->getStringExtra(Intent::EXTRA_TEXT), target->type(),
                         intent.getStringExtra(Intent::EXTRA_TITLE)};
    ShareSlot().requests.push_back(request);
    Log::Info("Share (" + request.type + "): " + request.text);
    // The handler gets the local request, not the stored one, which would move if a nested share
    // grew the list.
    if (auto& handler = ShareSlot().handler) handler(request);
}

void Share::SetHandler(std::function<void(const ShareRequest&)> handler) {
    ShareSlot().handler = std::move(handler);
}

const std::vector<ShareRequest>& Share::Requests() {
    return ShareSlot().requests;
}
