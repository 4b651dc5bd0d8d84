#include "engine/Engine.h"

#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace {
std::vector<std::function<void()>> startupHooks;
std::vector<std::function<void()>> inputPhases;
std::function<void()> renderer;
bool started = false;
bool quitting = false;
bool inFrame = false;
}  // namespace

void Engine::OnBeforeFirstScene(std::function<void()> hook) {
    startupHooks.push_back(std::move(hook));
}

void Engine::Start(const std::string& firstScene) {
    if (!started) {
        started = true;
        for (auto& hook : startupHooks) hook();
    }
    SceneManager::LoadSceneNow(firstScene);
}

void Engine::Step(float realSeconds) {
    inFrame = true;
    Time::BeginFrame(realSeconds);
    HttpClient::Instance().Poll();
    for (auto& phase : inputPhases) phase();
    Lifecycle::RunStartsAndUpdates();
    RoutineScheduler::RunDueInvokes();
    RoutineScheduler::ResumeDue();
    Physics::DeliverContacts();
    Lifecycle::ProcessDestroyQueue();
    SceneManager::ApplyPendingLoad();
    if (renderer) renderer();
    inFrame = false;
}

bool Engine::InFrame() {
    return inFrame;
}

void Engine::SetFocus(bool hasFocus) {
    if (Application::isFocused() == hasFocus) return;
    Application::SetFocused(hasFocus);
    Lifecycle::BroadcastFocus(hasFocus);
}

void Engine::Quit() {
    if (quitting) return;
    quitting = true;
    Lifecycle::BroadcastQuit();
    Lifecycle::ProcessDestroyQueue();
    Application::Quit();
}

bool Engine::QuitRequested() {
    return quitting || Application::QuitRequested();
}

void Engine::SetRenderer(std::function<void()> render) {
    renderer = std::move(render);
}
void Engine::AddInputPhase(std::function<void()> phase) {
    inputPhases.push_back(std::move(phase));
}

void Engine::Reset() {
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Resources::Clear();
    Physics::Clear();
    Time::Reset();
    startupHooks.clear();
    inputPhases.clear();
    renderer = nullptr;
    started = false;
    quitting = false;
}
