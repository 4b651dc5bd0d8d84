#pragma once
// A slider between minValue and maxValue. Change handlers run only when the value really changes.

#include <functional>
#include <vector>

#include "engine/scene/AddedAt.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/UILayout.h"

class Slider : public JoinedWhileEnabled<Slider, UILayout> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    AuthoredEvent onValueChanged;  // wired in the scene; an operation taking a float gets the value
    // Its look: a track across the element, filled from the left up to the value, and a handle.
    Color backgroundColor{0.25f, 0.25f, 0.25f, 1};
    Color fillColor{0.3f, 0.7f, 0.35f, 1};
    Color handleColor{1, 1, 1, 1};
    float handleWidth = 24;  // layout units; the handle is as high as the element

    float value() const { return value_; }
    void SetValue(float v);               // clamped; handlers run if it changed
    void SetValueWithoutNotify(float v);  // clamped; no handler runs
    float normalizedValue() const;        // 0..1 along the track
    void SetNormalizedValue(float t);     // as a drag sets it; handlers run if it changed
    bool dragging() const { return dragging_; }
    void SetDragging(bool dragging) { dragging_ = dragging; }
    int AddListener(std::function<void(float)> handler, AddedAt addedAt = {});
    void RemoveAllListeners();  // the run-time handlers only

    static void Register(ClassBinder<Slider>& c);

private:
    float Clamp(float v) const;
    float value_ = 0;
    Listeners<float> listeners_;
    bool dragging_ = false;
};
