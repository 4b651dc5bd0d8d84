#include "engine/EngineContext.h"

#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/mediation/SimulatedNetwork.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "engine/ui/UILayout.h"

// Dependency order, lowest first; destroyed from the bottom up. The scenes go before the lists
// their objects' hooks still use while they are torn down.
struct EngineContext::Services {
    ServiceSlot<Application::State>::Owner application;
    ServiceSlot<RoutineScheduler::State>::Owner routines;
    ServiceSlot<Lifecycle::Queues>::Owner lifecycle;
    ServiceSlot<Resources::Cache>::Owner templates;
    ServiceSlot<SceneManager::State>::Owner scenes;
    ServiceSlot<FrameLoop>::Owner frame;
};

namespace {

// Kept apart from the context: singletons register at static initialisation, in any order.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// The context exists before main(), so scene registration ahead of the first frame finds it.
[[maybe_unused]] EngineContext& early = EngineContext::Current();

}  // namespace

EngineContext::EngineContext() : services_(std::make_unique<Services>()) {}

EngineContext::~EngineContext() = default;

EngineContext& EngineContext::Current() {
    static EngineContext context;
    return context;
}

void EngineContext::Reset() {
    services_.reset();
    Physics::Clear();
    SimulatedNetwork::Reset();
    Input::Reset();
    UILayout::Reset();
    HttpClient::Shutdown();  // after the routines: their waits hold its requests
    for (auto& hook : ResetHooks()) hook();
    Time::Reset();
    GameHold::Reset();
    Prefs::Close();
    Settings::Reset();
    services_ = std::make_unique<Services>();
}

void EngineContext::OnReset(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}
