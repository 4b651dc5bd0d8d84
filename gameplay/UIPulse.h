#pragma once
// A short "pop" of a HUD element: Pulse() grows its rectangle and its text by `amount` and back
// over `seconds`, about the element's centre. The scene's size is kept and restored exactly.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class UIPulse : public Component {
public:
    float amount = 0.35f;   // share the element grows by at the top of the pop
    float seconds = 0.25f;  // game time

    void Start() override;
    void Update() override;
    void OnDisable() override;  // back to the scene's size

    void Pulse();
    float size() const { return size_; }  // 1 at rest

    static void Register(ClassBinder<UIPulse>& c);

private:
    void Apply(float size);

    bool captured_ = false;
    Vec2 offsetMin_, offsetMax_;
    float fontSize_ = 0;
    float time_ = -1;  // < 0: at rest
    float size_ = 1;
};
