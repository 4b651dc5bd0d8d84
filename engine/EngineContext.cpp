#include "engine/EngineContext.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/base/ServiceSlot.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/media/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "engine/ui/UILayout.h"

// What outlives the game's reset hooks, lowest first: everything logs; settings are found under the
// asset root; the clocks and the hold are read by the teardown of every scene.
struct EngineContext::Foundation {
    std::unique_ptr<ServiceOwner> log = Log::MakeState();
    std::unique_ptr<ServiceOwner> assets = Assets::MakeState();
    std::unique_ptr<ServiceOwner> settings = Settings::MakeState();
    std::unique_ptr<ServiceOwner> prefs = Prefs::MakeState();
    ServiceSlot<Time::Clocks>::Owner clocks;
    std::unique_ptr<ServiceOwner> hold = GameHold::MakeState();
};

// Dependency order, lowest first; destroyed from the bottom up. The scenes go before the lists
// their objects' hooks still use while they are torn down.
// The frame loop (and the backend it holds) outlives the scenes: their teardown still plays and
// stops sounds on the backend's output, and colliders and canvases leave physics and the layout.
struct EngineContext::Services {
    std::unique_ptr<ServiceOwner> share = Share::MakeState();
    ServiceSlot<Application::State>::Owner application;
    std::unique_ptr<ServiceOwner> reachability = Reachability::MakeState();
    std::unique_ptr<ServiceOwner> random = Random::MakeState();
    // After the routines and the scenes are gone: their waits and components hold its requests.
    std::unique_ptr<ServiceOwner> http = HttpClient::MakeState();
    std::unique_ptr<ServiceOwner> audio = Audio::MakeState();
    std::unique_ptr<ServiceOwner> input = Input::MakeState();
    std::unique_ptr<ServiceOwner> physics = Physics::MakeState();
    std::unique_ptr<ServiceOwner> layout = UILayout::MakeState();
    std::unique_ptr<ServiceOwner> render = RenderRegistry::MakeState();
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

EngineContext::EngineContext()
    : foundation_(std::make_unique<Foundation>()), services_(std::make_unique<Services>()) {}

EngineContext::~EngineContext() {
    services_.reset();  // the scenes' teardown still reaches the packages' services
    while (!packages_.empty()) packages_.pop_back();
    foundation_.reset();
}

EngineContext& EngineContext::Current() {
    static EngineContext context;
    return context;
}

void EngineContext::Reset() {
    services_.reset();
    while (!packages_.empty()) packages_.pop_back();  // the last added goes first
    for (auto& hook : ResetHooks()) hook();
    foundation_.reset();
    foundation_ = std::make_unique<Foundation>();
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
