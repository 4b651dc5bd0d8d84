#include "engine/EngineContext.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/media/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "engine/ui/UILayout.h"

// Dependency order, lowest first; destroyed from the bottom up. The scenes go before the lists
// their objects' hooks still use while they are torn down.
// The frame loop (and the backend it holds) outlives the scenes: their teardown still plays and
// stops sounds on the backend's output, and colliders and canvases leave physics and the layout.
struct EngineContext::Services {
    std::unique_ptr<ServiceOwner> share = Share::MakeState();
    ServiceSlot<Application::State>::Owner application;
    std::unique_ptr<ServiceOwner> audio = Audio::MakeState();
    std::unique_ptr<ServiceOwner> input = Input::MakeState();
    std::unique_ptr<ServiceOwner> physics = Physics::MakeState();
    std::unique_ptr<ServiceOwner> layout = UILayout::MakeState();
    ServiceSlot<RoutineScheduler::State>::Owner routines;
    ServiceSlot<Lifecycle::Queues>::Owner lifecycle;
    ServiceSlot<Resources::Cache>::Owner templates;
    ServiceSlot<FrameLoop>::Owner frame;
    ServiceSlot<SceneManager::State>::Owner scenes;
};

namespace {

// Kept apart from the context: singletons register at static initialisation, in any order.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// The packages' services, in the order they were added; kept across resets like the hooks.
std::vector<std::unique_ptr<ServiceOwner> (*)()>& PackageServices() {
    static std::vector<std::unique_ptr<ServiceOwner> (*)()> makers;
    return makers;
}

// The context exists before main(), so scene registration ahead of the first frame finds it.
[[maybe_unused]] EngineContext& early = EngineContext::Current();

}  // namespace

EngineContext::EngineContext() : services_(std::make_unique<Services>()) {}

EngineContext::~EngineContext() {
    services_.reset();  // the scenes' teardown still reaches the packages' services
    while (!packages_.empty()) packages_.pop_back();
}

EngineContext& EngineContext::Current() {
    static EngineContext context;
    return context;
}

void EngineContext::Reset() {
    services_.reset();
    while (!packages_.empty()) packages_.pop_back();  // the last added goes first
    HttpClient::Shutdown();                           // after the routines: their waits hold its requests
    for (auto& hook : ResetHooks()) hook();
    Time::Reset();
    GameHold::Reset();
    Prefs::Close();
    Settings::Reset();
    Assets::SetRoot({});
    Log::Clear();
    services_ = std::make_unique<Services>();
    for (auto make : PackageServices()) packages_.push_back(make());
}

void EngineContext::AddService(std::unique_ptr<ServiceOwner> (*make)()) {
    auto& makers = PackageServices();
    if (std::find(makers.begin(), makers.end(), make) != makers.end()) return;
    makers.push_back(make);
    Current().packages_.push_back(make());
}

void EngineContext::OnReset(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}
