#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "engine/Engine.h"
#include "engine/io/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/time/Time.h"

namespace {

using Source = std::variant<std::string, std::function<void()>>;  // a file, or a build function

struct PendingLoad {
    std::string name;
    uint64_t dueFrame;
    std::shared_ptr<AsyncOperation> operation;
};

std::map<std::string, Source, std::less<>> registered;
std::unique_ptr<Scene> active = std::make_unique<Scene>("");
std::unique_ptr<Scene> persistent = std::make_unique<Scene>("", true);
std::optional<PendingLoad> pending;
uint64_t loadCount = 0;

// The frame a request belongs to: the running one, or between frames the one about to run.
uint64_t CurrentFrame() {
    return Engine::InFrame() ? Time::frameCount : Time::frameCount + 1;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, std::string file) {
    registered[std::move(name)] = std::move(file);
}

void SceneManager::RegisterScene(std::string name, std::function<void()> build) {
    registered[std::move(name)] = std::move(build);
}

void SceneManager::RegisterScenesIn(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.size() > suffix.size() && file.ends_with(suffix))
            RegisterScene(file.substr(0, file.size() - suffix.size()), entry.path().string());
    }
}

bool SceneManager::IsRegistered(std::string_view name) {
    return registered.find(name) != registered.end();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name");
        return;
    }
    pending = PendingLoad{std::string(name), CurrentFrame(), nullptr};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name");
        return operation;
    }
    pending = PendingLoad{std::string(name), CurrentFrame() + 1, operation};
    return operation;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    auto it = registered.find(name);
    if (it == registered.end()) throw std::runtime_error("no scene named '" + std::string(name) + "'");
    Source source = it->second;  // a build function may register scenes
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::DestroyAll(*active);
    active = std::make_unique<Scene>(std::string(name));
    ++loadCount;
    if (auto* file = std::get_if<std::string>(&source))
        SceneBuilder::BuildSceneFile(*file, *active);
    else
        std::get<std::function<void()>>(source)();
}

uint64_t SceneManager::LoadCount() {
    return loadCount;
}
std::string SceneManager::GetActiveSceneName() {
    return active->name;
}
Scene& SceneManager::ActiveScene() {
    return *active;
}
Scene& SceneManager::PersistentScene() {
    return *persistent;
}
std::vector<Scene*> SceneManager::LoadedScenes() {
    return {persistent.get(), active.get()};
}

void SceneManager::ApplyPendingLoad() {
    if (!pending || Time::frameCount < pending->dueFrame) return;
    PendingLoad load = std::move(*pending);
    pending.reset();
    LoadSceneNow(load.name);
    if (load.operation) {
        load.operation->progress = 1;
        load.operation->isDone = true;
    }
}

void SceneManager::Reset() {
    pending.reset();
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::DestroyAll(*active);
    Lifecycle::DestroyAll(*persistent);
    active = std::make_unique<Scene>("");
    persistent = std::make_unique<Scene>("", true);
    registered.clear();
}
