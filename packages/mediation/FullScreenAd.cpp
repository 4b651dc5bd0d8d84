/*
 * Passes each request to the simulated network, which keeps load and show state by format, not in
 * this object.
 */
#include "packages/mediation/FullScreenAd.h"

#include "packages/mediation/SimulatedNetwork.h"

void FullScreenAd::Load() {
    SimulatedNetwork::Load(*this);
}

bool FullScreenAd::IsLoaded() const {
    return SimulatedNetwork::IsLoaded(*this);
}

void FullScreenAd::ShowAd(const std::string& placement) {
    SimulatedNetwork::Show(*this, placement);
}
