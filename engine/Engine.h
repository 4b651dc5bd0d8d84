#pragma once
// The frame loop. A backend's own loop (a desktop `while`, a browser's animation-frame callback, a
// phone's render thread) calls RunFrame once per frame; everything a frame does happens inside it:
//
//   PollEvents -> Input::NewFrame -> UI pointer (on-screen controls, button press, slider drag)
//   -> Step(FrameSeconds) -> UI layout at ScreenSize -> Present
//
// Step is the game's part, in this order: clocks, the modules' frame phases (network, SDKs, sound
// output; see FramePhases.h), input phases, Start of new components, Update, delayed calls and
// resumed timed routines, trigger contacts, deferred destruction, a pending scene switch. While
// full-screen content holds the game (engine/time/GameHold.h) a frame runs all of these but gives
// no game time.

#include <functional>
#include <memory>
#include <string>

class Backend;

class Engine {
public:
    // Runs `hook` once, before the first scene's components are created (game start-up).
    static void OnBeforeFirstScene(std::function<void()> hook);
    // Runs the start-up hooks, then loads `firstScene`.
    static void Start(const std::string& firstScene);

    // The backend frames run on; replacing it destroys the old one. A reset destroys it too.
    static void SetBackend(std::unique_ptr<Backend> backend);
    static bool HasBackend();
    static Backend& backend();  // the one set; a programming error when there is none
    // Runs one whole frame on the backend; returns the real seconds it counted.
    static float RunFrame();
    // The game's part of a frame of `realSeconds`, with no devices (engine tests step this alone).
    static void Step(float realSeconds);

    static bool InFrame();  // true while Step is running

    static void SetFocus(bool hasFocus);  // the application gains or loses focus
    static void Quit();                   // quit hooks run; QuitRequested() turns true
    static bool QuitRequested();

    // Called at the start of every frame's Step, after the frame phases, until the next reset.
    static void AddInputPhase(std::function<void()> phase);

    // Returns the process to a fresh start: every object is disabled and destroyed, and every
    // service of the engine and of the registered packages goes back to its first state, then the
    // reset hooks run. Component registrations and frame phases stay. See EngineContext.h.
    static void Reset();
    // Runs `hook` on every Reset: a process-wide singleton of the game goes back to its first state.
    // Register once (at static initialisation is fine).
    static void OnReset(std::function<void()> hook);
};
