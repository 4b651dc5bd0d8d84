/*
 * Keeps the scene registry, the active and the persistent scene, and at most one requested switch.
 * A request only records a scene name and the frame it is due in; ApplyPendingLoad, called by the
 * frame loop, carries it out through LoadSceneNow, which empties the old scene before it builds
 * the new one. SetInFrame must mark where frames begin and end, since the due frame is reckoned
 * from it.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/base/ServiceSlot.h"
#include "engine/io/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/time/Time.h"

namespace {

SceneManager::State& ScenesSlot() {
    return ServiceSlot<SceneManager::State>::Get();
}

// The frame a request belongs to: the running one, or between frames the one about to run.
uint64_t CurrentFrame() {
    // With frameCount() at 7, a request made during the frame counts for 7, one made after it for
    // 8.
    return ScenesSlot().inFrame ? Time::frameCount() : Time::frameCount() + 1;
}

}  // namespace

SceneManager::State::State()
    : active(std::make_unique<Scene>("")), persistent(std::make_unique<Scene>("", true)) {}

SceneManager::State::~State() {
    // Queued destroys come first, then the active scene, so persistent objects outlast the
    // scene's.
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::DestroyAll(*active);
    Lifecycle::DestroyAll(*persistent);
}

void SceneManager::SetInFrame(bool inFrame) {
    ScenesSlot().inFrame = inFrame;
}

void SceneManager::RegisterScene(std::string name, std::string file) {
    ScenesSlot().registered[std::move(name)] = std::move(file);
}

void SceneManager::RegisterScene(std::string name, std::function<void()> build) {
    ScenesSlot().registered[std::move(name)] = std::move(build);
}

void SceneManager::RegisterScenesIn(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        // The size test skips a file named just ".scene.json", which would register an empty name;
        // "Level1.scene.json" registers "Level1".
        if (file.size() > suffix.size() && file.ends_with(suffix))
            RegisterScene(file.substr(0, file.size() - suffix.size()), entry.path().string());
    }
}

bool SceneManager::IsRegistered(std::string_view name) {
    return ScenesSlot().registered.count(name) > 0;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name");
        return;
    }
    // There is one slot: a later request, plain or background, replaces an earlier one.
    ScenesSlot().pending = State::PendingLoad{std::string(name), CurrentFrame(), nullptr};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name");
        return operation;
    }
    ScenesSlot().pending = State::PendingLoad{std::string(name), CurrentFrame() + 1, operation};
    return operation;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    State& s = ScenesSlot();
    auto it = s.registered.find(name);
    if (it == s.registered.end()) throw std::runtime_error("no scene named '" + std::string(name) + "'");
    State::Source source = it->second;  // a build function may register scenes
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::DestroyAll(*s.active);
    // In place before building starts, so a build function that asks for ActiveScene() gets the
    // new scene.
    s.active = std::make_unique<Scene>(std::string(name));
    ++s.loadCount;
    if (auto* file = std::get_if<std::string>(&source))
        SceneBuilder::BuildSceneFile(*file, *s.active);
    else
        std::get<std::function<void()>>(source)();
}

bool SceneManager::LoadDueBy(uint64_t frame) {
    const State& s = ScenesSlot();
    return s.pending && s.pending->dueFrame <= frame;
}

uint64_t SceneManager::LoadCount() {
    return ScenesSlot().loadCount;
}
std::string SceneManager::GetActiveSceneName() {
    return ScenesSlot().active->name;
}
Scene& SceneManager::ActiveScene() {
    return *ScenesSlot().active;
}
Scene& SceneManager::PersistentScene() {
    return *ScenesSlot().persistent;
}
std::vector<Scene*> SceneManager::LoadedScenes() {
    return {ScenesSlot().persistent.get(), ScenesSlot().active.get()};
}

void SceneManager::ApplyPendingLoad() {
    State& s = ScenesSlot();
    if (!s.pending || Time::frameCount() < s.pending->dueFrame) return;
    // Taken out of the slot before loading: code run by the load may request another scene, and
    // clearing the slot afterwards would lose that request. The local also keeps the name alive
    // for LoadSceneNow.
    State::PendingLoad load = std::move(*s.pending);
    s.pending.reset();
    LoadSceneNow(load.name);
    // Null for a plain load. A load that throws does not get here, so its operation stays not
    // done.
    if (load.operation) {
        load.operation->progress = 1;
        load.operation->isDone = true;
    }
}
