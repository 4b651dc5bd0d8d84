#pragma once
// How the device reaches the internet, as the phone reports it. The runner's `net on|off` and
// `--offline` set it; Application::internetReachable follows it.

// The kinds of reachability a phone tells apart.
#include <memory>

class ServiceOwner;

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Reachability {
public:
    // The device's reachability now; NotReachable whenever Application::internetReachable is false.
    static NetworkReachability Current();
    // Records the device's reachability (and Application::internetReachable with it).
    static void Set(NetworkReachability reachability);
    // Reachable by any network.
    static bool IsReachable();
    static std::unique_ptr<ServiceOwner> MakeState();  // what the engine context holds
};
