/*
 * Splits reachability in two: Application holds whether there is a network, and the slot here
 * holds which kind. Set writes both and Current joins them.
 */
#include "engine/platform/Reachability.h"

#include "engine/base/ServiceSlot.h"
#include "engine/platform/Application.h"

namespace {
struct ReachabilityState {
    // The kind of network while reachable; a desktop sits on a local network.
    NetworkReachability whenReachable = NetworkReachability::ReachableViaLocalAreaNetwork;
};
NetworkReachability& WhenReachable() {
    return ServiceSlot<ReachabilityState>::Get().whenReachable;
}
}  // namespace

std::unique_ptr<ServiceOwner> Reachability::MakeState() {
    return ServiceSlot<ReachabilityState>::Make();
}

NetworkReachability Reachability::Current() {
    return Application::internetReachable() ? WhenReachable() : NetworkReachability::NotReachable;
}

void Reachability::Set(NetworkReachability reachability) {
    // Losing the network keeps the last kind: after carrier data, then NotReachable, switching
    // Application's flag back on reports carrier data again.
    if (reachability != NetworkReachability::NotReachable) WhenReachable() = reachability;
    Application::SetInternetReachable(reachability != NetworkReachability::NotReachable);
}

bool Reachability::IsReachable() {
    return Current() != NetworkReachability::NotReachable;
}
