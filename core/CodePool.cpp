/*
 * Runs a member's timed work as coroutines on its own object. CallRoutine uses one routine; every
 * ExecuteThisFor overload ends in the seven-argument one, which starts two that share elapsedTime
 * and stopPlayingLoop. One reports progress each frame, the other fires the milestones and ends
 * the first through the flag. Switching the object off is the last step of a run and marks the
 * member free.
 */
#include "core/CodePool.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

void CodePool::Register(ClassBinder<CodePool>& c) {
    c.Field("stopPlayingLoop", &CodePool::stopPlayingLoop);
    c.Field("elapsedTime", &CodePool::elapsedTime);
}

template <class Callback>
Callback CodePool::BindToScene(Callback callback) {
    // An empty callback stays empty, so the null tests in the routines still work; a wrapper
    // around it would pass them and throw when called.
    if (!callback) return callback;
    uint64_t scene = SceneManager::LoadCount();
    return [scene, callback = std::move(callback)](auto... args) {
        if (SceneManager::LoadCount() == scene) callback(args...);
    };
}

void CodePool::CallRoutine(float delayAmount, Action action) {
    StartRoutine(InvokeActionAfterDelay(delayAmount, BindToScene(std::move(action))));
}

void CodePool::ExecuteThisFor(float delay, float duration, Progress myVariableResult,
                              Action actionforDuration, Action afterDuration) {
    ExecuteThisFor(delay, duration, std::move(myVariableResult), nullptr, std::move(actionforDuration),
                   nullptr, std::move(afterDuration));
}

void CodePool::ExecuteThisFor(float delay, float duration, Progress myVariableResult, Action onStartDuration,
                              Action actionforDuration, Action afterDuration) {
    ExecuteThisFor(delay, duration, std::move(myVariableResult), std::move(onStartDuration),
                   std::move(actionforDuration), nullptr, std::move(afterDuration));
}

void CodePool::ExecuteThisFor(float delay, float duration, Progress myVariableResult, Action onStartDuration,
                              Action actionforDuration, Action afterhalfDuration, Action afterDuration) {
    // Both fields keep the values of the last run. A flag left true would end the new progress
    // loop at its first step.
    elapsedTime = 0;
    stopPlayingLoop = false;
    StartRoutine(ExecuteActionWhileDuration(BindToScene(std::move(actionforDuration)), delay, duration,
                                            BindToScene(std::move(myVariableResult))));
    // Three arguments share the type Action, so a swapped order compiles: end, start, half.
    StartRoutine(ExecutionTime(delay, duration, BindToScene(std::move(afterDuration)),
                               BindToScene(std::move(onStartDuration)),
                               BindToScene(std::move(afterhalfDuration))));
}

Routine CodePool::InvokeActionAfterDelay(float delay, Action action) {
    co_await WaitSeconds(delay);
    if (action) action();
    co_await WaitSeconds(delay + 0.8f);
    gameObject()->SetActive(false);  // free again, 2 x delay + 0.8 s after the request
}

Routine CodePool::ExecuteActionWhileDuration(Action action, float delay, float duration,
                                             Progress myVariableResult) {
    co_await WaitSeconds(delay);
    // Time is added before reporting, so the first value is above 0: duration 4 and a 0.02 s frame
    // give 0.005. The value is not clamped and ends near 1.5.
    for (;;) {
        if (stopPlayingLoop) co_return;
        elapsedTime += Time::deltaTime();
        if (myVariableResult) myVariableResult(elapsedTime / duration);
        if (action) action();
        co_await NextFrame();
    }
}

// With delay 1 and duration 2, start fires at 1 s, half at 2 s, the end at 4 s, and the member is
// free at 4.8 s.
Routine CodePool::ExecutionTime(float delay, float duration, Action afterDuration, Action onStartDuration,
                                Action afterHalfDuration) {
    co_await WaitSeconds(delay);
    if (onStartDuration) onStartDuration();
    co_await WaitSeconds(0.5f * duration);
    if (afterHalfDuration) afterHalfDuration();
    co_await WaitSeconds(duration);  // the whole duration again, not the other half
    stopPlayingLoop = true;
    if (afterDuration) afterDuration();
    Log::Debug("after duration");
    co_await WaitSeconds(0.8f);
    Log::Debug("Code pool Set DeActive");
    gameObject()->SetActive(false);
}
