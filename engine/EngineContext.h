#pragma once
// The one owner of the engine's state. Every engine service that lives from frame to frame is a
// member of EngineContext::Services (EngineContext.cpp), declared in dependency order: each may use
// the ones declared before it. They are created in that order and destroyed in reverse, and a reset
// does both, so the process starts over as it began. A module reaches its own service through
// ServiceSlot<T>::Get() and never sees this header, so includes keep pointing down.
//
// Adding a service: one member in Services. State that still lives in a module of its own (the
// clocks, which the game reads as plain variables, and the services listed in Reset) takes one line
// in Reset's order instead.

#include <functional>
#include <memory>
#include <vector>

class EngineContext {
public:
    // The frame loop's own state.
    struct FrameLoop {
        std::vector<std::function<void()>> startupHooks;  // run once, before the first scene
        std::vector<std::function<void()>> inputPhases;   // run at the start of every frame
        std::function<void()> renderer;                   // run at the end of every frame
        bool started = false;
        bool quitting = false;
    };

    static EngineContext& Current();  // the process's context, created on first use

    // Tears every service down (scenes first, so hooks still find what they use), runs the reset
    // hooks, then creates every service afresh. Component registrations and reset hooks stay.
    void Reset();
    // Runs `hook` on every reset after the engine's services are gone: the game's own singletons.
    static void OnReset(std::function<void()> hook);

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    EngineContext();
    ~EngineContext();

    struct Services;
    std::unique_ptr<Services> services_;
};
