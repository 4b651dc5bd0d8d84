#include "engine/platform/Reachability.h"

#include "engine/platform/Application.h"

namespace {
// The kind of network while reachable; a desktop sits on a local network.
NetworkReachability whenReachable = NetworkReachability::ReachableViaLocalAreaNetwork;
}  // namespace

NetworkReachability Reachability::Current() {
    return Application::internetReachable() ? whenReachable : NetworkReachability::NotReachable;
}

void Reachability::Set(NetworkReachability reachability) {
    if (reachability != NetworkReachability::NotReachable) whenReachable = reachability;
    Application::SetInternetReachable(reachability != NetworkReachability::NotReachable);
}

bool Reachability::IsReachable() {
    return Current() != NetworkReachability::NotReachable;
}
