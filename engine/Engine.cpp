#include "engine/Engine.h"

#include "engine/EngineContext.h"
#include "engine/media/Audio.h"
#include "engine/mediation/SimulatedNetwork.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"

namespace {
EngineContext::FrameLoop& Loop() {
    return ServiceSlot<EngineContext::FrameLoop>::Get();
}
}  // namespace

void Engine::OnBeforeFirstScene(std::function<void()> hook) {
    Loop().startupHooks.push_back(std::move(hook));
}

void Engine::Start(const std::string& firstScene) {
    EngineContext::FrameLoop& loop = Loop();
    if (!loop.started) {
        loop.started = true;
        for (auto& hook : loop.startupHooks) hook();
    }
    SceneManager::LoadSceneNow(firstScene);
}

void Engine::Step(float realSeconds) {
    SceneManager::SetInFrame(true);
    Time::BeginFrame(realSeconds, GameHold::IsHeld());  // full-screen content stops game time
    HttpClient::Instance().Poll();
    SimulatedNetwork::Pump();
    Audio::Sync();  // volume or pause set straight on the listener reaches the output
    for (auto& phase : Loop().inputPhases) phase();
    Lifecycle::RunStartsAndUpdates();
    RoutineScheduler::RunDueInvokes();
    RoutineScheduler::ResumeDue();
    Physics::DeliverContacts();
    Lifecycle::ProcessDestroyQueue();
    SceneManager::ApplyPendingLoad();
    if (auto& render = Loop().renderer) render();
    SceneManager::SetInFrame(false);
}

bool Engine::InFrame() {
    return ServiceSlot<SceneManager::State>::Get().inFrame;
}

void Engine::SetFocus(bool hasFocus) {
    if (Application::isFocused() == hasFocus) return;
    Application::SetFocused(hasFocus);
    Lifecycle::BroadcastFocus(hasFocus);
}

void Engine::Quit() {
    EngineContext::FrameLoop& loop = Loop();
    if (loop.quitting) return;
    loop.quitting = true;
    Lifecycle::BroadcastQuit();
    Lifecycle::ProcessDestroyQueue();
    Application::Quit();
}

bool Engine::QuitRequested() {
    return Loop().quitting || Application::QuitRequested();
}

void Engine::SetRenderer(std::function<void()> render) {
    Loop().renderer = std::move(render);
}
void Engine::AddInputPhase(std::function<void()> phase) {
    Loop().inputPhases.push_back(std::move(phase));
}

void Engine::Reset() {
    EngineContext::Current().Reset();
}

void Engine::OnReset(std::function<void()> hook) {
    EngineContext::OnReset(std::move(hook));
}
