#pragma once
// The one owner of the engine's state. Every engine service that lives from frame to frame is a
// member of EngineContext::Foundation or EngineContext::Services (EngineContext.cpp), declared in
// dependency order: each may use the ones declared before it. They are created in that order and
// destroyed in reverse, and a reset does both, so the process starts over as it began. A module
// reaches its own service through ServiceSlot<T>::Get() (engine/base/ServiceSlot.h) and never sees
// this header, so includes keep pointing down. A package (code above the engine, such as the
// simulated ad network) adds its services with AddService from its registration: they are made after
// the engine's and torn down before them.
//
// The foundation holds what the game's reset hooks may still use (the log, the asset root, settings,
// preferences, the clocks, the game hold): it is made first and torn down last, after the hooks.
// Adding a service: one member in Services, or in Foundation when a reset hook needs it (the module
// gives a MakeState()).

#include <functional>
#include <memory>
#include <vector>

class Backend;
class ServiceOwner;

class EngineContext {
public:
    // The frame loop's own state.
    struct FrameLoop {
        std::unique_ptr<Backend> backend;                 // the devices frames run on
        std::vector<std::function<void()>> startupHooks;  // run once, before the first scene
        std::vector<std::function<void()>> inputPhases;   // run at the start of every frame
        bool started = false;
        bool quitting = false;
        ~FrameLoop();
    };

    static EngineContext& Current();  // the process's context, created on first use

    // Tears every service down (scenes first, so hooks still find what they use), runs the reset
    // hooks, then creates every service afresh. Component registrations and reset hooks stay.
    void Reset();
    // Runs `hook` on every reset after the engine's services are gone: the game's own singletons.
    static void OnReset(std::function<void()> hook);
    // A package's service: `make` (ServiceSlot<T>::Make) is called now and after every reset.
    // Adding the same one again does nothing.
    static void AddService(std::unique_ptr<ServiceOwner> (*make)());

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    EngineContext();
    ~EngineContext();

    struct Foundation;
    struct Services;
    std::unique_ptr<Foundation> foundation_;
    std::unique_ptr<Services> services_;
    std::vector<std::unique_ptr<ServiceOwner>> packages_;  // in the order added
};
