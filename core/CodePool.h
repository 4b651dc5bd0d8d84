#pragma once
// One member of the timer pool: runs a delayed action, or a timed sequence over a duration while
// reporting progress every frame. Free while its object is inactive, busy while active; it switches
// its object off when its run is over.
//
// Every callback is bound to the scene that was active when it was asked for: if that scene has been
// unloaded by the time a callback is due, the callback is skipped (it would reach into destroyed
// objects, such as the rider of a level the player has already left). The member's own timeline is
// unchanged.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class CodePool : public Component {
public:
    using Action = std::function<void()>;
    using Progress = std::function<void(float)>;

    bool stopPlayingLoop = true;  // ends the per-frame progress loop at its next step
    float elapsedTime = 0;        // game time summed by the current duration run's progress loop

    static void Register(ClassBinder<CodePool>& c);

    // Runs the delayed-action routine on this member itself.
    void CallRoutine(float delayAmount, Action action);

    // Duration runs: progress every frame from `delay` to delay + 1.5 x duration, onStartDuration at
    // delay, afterhalfDuration at delay + 0.5 x duration, afterDuration at delay + 1.5 x duration.
    void ExecuteThisFor(float delay, float duration, Progress myVariableResult, Action actionforDuration,
                        Action afterDuration);
    void ExecuteThisFor(float delay, float duration, Progress myVariableResult, Action onStartDuration,
                        Action actionforDuration, Action afterDuration);
    void ExecuteThisFor(float delay, float duration, Progress myVariableResult, Action onStartDuration,
                        Action actionforDuration, Action afterhalfDuration, Action afterDuration);

private:
    Routine InvokeActionAfterDelay(float delay, Action action);
    Routine ExecuteActionWhileDuration(Action action, float delay, float duration, Progress myVariableResult);
    Routine ExecutionTime(float delay, float duration, Action afterDuration, Action onStartDuration,
                          Action afterHalfDuration);

    // Wraps a callback so that it runs only while the scene that asked for it is still loaded.
    template <class Callback>
    static Callback BindToScene(Callback callback);
};
