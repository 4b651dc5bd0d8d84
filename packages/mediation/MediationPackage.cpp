#include "packages/mediation/MediationPackage.h"

#include "engine/EngineContext.h"
#include "packages/mediation/MediationSdk.h"
#include "packages/mediation/SimulatedNetwork.h"

void RegisterMediation() {
    EngineContext::AddService(&MediationSdk::MakeState);
    SimulatedNetwork::Register();  // after the SDK's state: the network's reaches the shared ads
}
