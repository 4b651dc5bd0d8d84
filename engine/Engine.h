#pragma once
// The frame loop. One frame, in this order: clocks and input, Start of new components, Update,
// delayed calls and resumed timed routines, trigger contacts, deferred destruction, a pending scene
// switch, render. While full-screen content holds the game (engine/time/GameHold.h) a frame runs
// all of these but gives no game time. The headless backend steps it with a fixed time step as fast
// as it can; the desktop backend with the measured frame time.

#include <functional>
#include <string>

class Engine {
public:
    // Runs `hook` once, before the first scene's components are created (game start-up).
    static void OnBeforeFirstScene(std::function<void()> hook);
    // Runs the start-up hooks, then loads `firstScene`.
    static void Start(const std::string& firstScene);
    // Runs one frame of `realSeconds`.
    static void Step(float realSeconds);

    static bool InFrame();  // true while Step is running

    static void SetFocus(bool hasFocus);  // the application gains or loses focus
    static void Quit();                   // quit hooks run; QuitRequested() turns true
    static bool QuitRequested();

    static void SetRenderer(std::function<void()> render);   // called at the end of every frame
    static void AddInputPhase(std::function<void()> phase);  // called at the start of every frame

    // Returns the process to a fresh start: every object is disabled and destroyed, routines, time,
    // templates, start-up hooks, the HTTP client, preferences, settings and application state go,
    // then the reset hooks run. Component registrations stay. See EngineContext.h.
    static void Reset();
    // Runs `hook` on every Reset: a process-wide singleton of the game goes back to its first state.
    // Register once (at static initialisation is fine).
    static void OnReset(std::function<void()> hook);
};
