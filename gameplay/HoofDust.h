#pragma once
// Dust at the hooves: each time a hoof of the horse on this object strikes the ground at a pace,
// a puff goes up from where it landed, bigger the faster the horse goes.

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Particles;

class HoofDust : public Component {
public:
    Handle<Particles> dust;      // the emitter the puffs come from
    float minSpeed = 3;          // metres a second below which hooves raise no dust
    float puffPerSpeed = 0.25f;  // bits per hoof strike, per metre a second

    void Update() override;

    static void Register(ClassBinder<HoofDust>& c);

private:
    std::array<bool, 4> down_{};
};
