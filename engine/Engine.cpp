/*
 * Runs the game frame by frame on whichever backend is set. RunFrame takes input from the backend,
 * passes its time to Step for the game's work, then lays out the UI and presents. Start, Quit and
 * the hook lists share one FrameLoop record, which the engine context owns and a reset replaces,
 * so it is looked up on each call rather than kept.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Backend.h"
#include "engine/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePhases.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/render/Camera.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "engine/ui/UILayout.h"

namespace {
EngineContext::FrameLoop& Loop() {
    return ServiceSlot<EngineContext::FrameLoop>::Get();
}

// The frame's sounds after its updates: heard from the main camera, music topped up.
void MixFrame() {
    if (Camera* camera = Camera::main()) {
        const Transform& t = camera->transform();
        Audio::PlaceListener(t.worldPosition(), t.Forward(), t.Up());
    }
    Audio::Update();
}
}  // namespace

EngineContext::FrameLoop::~FrameLoop() {
    if (backend) AudioOut::SetCurrent(nullptr);  // before the backend and its output go
}

void Engine::OnBeforeFirstScene(std::function<void()> hook) {
    Loop().startupHooks.push_back(std::move(hook));
}

void Engine::Start(const std::string& firstScene) {
    EngineContext::FrameLoop& loop = Loop();
    // Only the first Start runs the hooks; a later one just loads its scene, and a hook added
    // after the first is not run.
    if (!loop.started) {
        loop.started = true;
        for (auto& hook : loop.startupHooks) hook();
    }
    SceneManager::LoadSceneNow(firstScene);
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) {
    EngineContext::FrameLoop& loop = Loop();
    AudioOut::SetCurrent(nullptr);  // before the old backend and its output go
    loop.backend = std::move(backend);
    // A null backend is accepted and leaves no sound output; the next RunFrame then throws.
    if (loop.backend) AudioOut::SetCurrent(&loop.backend->Audio());
}

bool Engine::HasBackend() {
    return Loop().backend != nullptr;
}

Backend& Engine::backend() {
    EngineContext::FrameLoop& loop = Loop();
    if (!loop.backend) throw std::logic_error("a frame was run with no backend set");
    return *loop.backend;
}

float Engine::RunFrame() {
    Backend& b = backend();
    b.PollEvents();
    Input::NewFrame();
    const Vec2 screen = b.ScreenSize();
    UILayout::HandlePointer(screen);
    const float seconds = b.FrameSeconds();
    Step(seconds);
    UILayout::Resolve(screen);
    b.Present();
    return seconds;
}

void Engine::Step(float realSeconds) {
    SceneManager::SetInFrame(true);
    Time::BeginFrame(realSeconds, GameHold::IsHeld());  // full-screen content stops game time
    FramePhases::Run();
    for (auto& phase : Loop().inputPhases) phase();
    Lifecycle::RunStartsAndUpdates();
    RoutineScheduler::RunDueInvokes();
    RoutineScheduler::ResumeDue();
    Physics::DeliverContacts();
    // Objects destroyed during updates, routines or contacts go here, before a pending scene comes
    // in.
    Lifecycle::ProcessDestroyQueue();
    SceneManager::ApplyPendingLoad();
    MixFrame();
    SceneManager::SetInFrame(false);
}

bool Engine::InFrame() {
    return ServiceSlot<SceneManager::State>::Get().inFrame;
}

void Engine::SetFocus(bool hasFocus) {
    // Hooks hear only changes: a repeated true is dropped.
    if (Application::isFocused() == hasFocus) return;
    Application::SetFocused(hasFocus);
    Lifecycle::BroadcastFocus(hasFocus);
}

void Engine::Quit() {
    EngineContext::FrameLoop& loop = Loop();
    if (loop.quitting) return;
    // Set before the broadcast, so a quit hook that calls Quit again returns at once.
    loop.quitting = true;
    Lifecycle::BroadcastQuit();
    // Quit hooks such as StaticInstance's destroy their objects; this handles them without waiting
    // for another Step.
    Lifecycle::ProcessDestroyQueue();
    Application::Quit();
}

bool Engine::QuitRequested() {
    return Loop().quitting || Application::QuitRequested();
}

void Engine::AddInputPhase(std::function<void()> phase) {
    Loop().inputPhases.push_back(std::move(phase));
}

void Engine::Reset() {
    // Call this between frames: RunFrame holds a reference to the backend that this destroys.
    // Start-up hooks and input phases go with the FrameLoop and must be added again.
    EngineContext::Current().Reset();
}

void Engine::OnReset(std::function<void()> hook) {
    EngineContext::OnReset(std::move(hook));
}
