#pragma once
// A slider between minValue and maxValue. Change handlers run only when the value really changes.

#include <functional>
#include <vector>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Listeners.h"

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    AuthoredEvent onValueChanged;  // wired in the scene; an operation taking a float gets the value

    float value() const { return value_; }
    void SetValue(float v);               // clamped; handlers run if it changed
    void SetValueWithoutNotify(float v);  // clamped; no handler runs
    int AddListener(std::function<void(float)> handler);
    void RemoveAllListeners();  // the run-time handlers only

    static void Register(ClassBinder<Slider>& c);

private:
    float Clamp(float v) const;
    float value_ = 0;
    Listeners<float> listeners_;
};
