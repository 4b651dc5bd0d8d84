/*
 * Reads each leg's stance from the animator's gait model and emits particles on the frame a leg
 * goes from raised to planted. down_ keeps the last stance, which turns a lasting contact into one
 * strike.
 */
#include "gameplay/HoofDust.h"

#include <cmath>

#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseController.h"

void HoofDust::Register(ClassBinder<HoofDust>& c) {
    c.Field("dust", &HoofDust::dust);
    c.Field("minSpeed", &HoofDust::minSpeed);
    c.Field("puffPerSpeed", &HoofDust::puffPerSpeed);
}

void HoofDust::Update() {
    const Animator* animator = GetComponent<Animator>();
    const HorseController* horse = GetComponent<HorseController>();
    Particles* puff = dust.Get();
    if (!animator || !horse) return;
    const GaitModel& gait = animator->gait();
    const Transform& t = transform();
    const Vec3 at = t.worldPosition(), ahead = t.Forward(), side = t.Right();
    for (int leg = 0; leg < GaitModel::kLegs; ++leg) {
        const bool down = gait.inStance(static_cast<GaitModel::Leg>(leg));
        const bool struck = down && !down_[leg];
        // Stored before the filters below, so a hoof planted while slow does not count as a new
        // strike when the horse speeds up mid-stance.
        down_[leg] = down;
        if (!struck || !puff || horse->speed() < minSpeed || !horse->grounded()) continue;
        // Where that hoof is: fore or hind, left or right of the horse's middle.
        const float along = leg < 2 ? 0.65f : -0.65f, across = leg % 2 == 0 ? -0.2f : 0.2f;
        // At the default 0.25, a speed of 10 gives 2.5, rounded to 3 bits.
        const int bits = static_cast<int>(std::lround(horse->speed() * puffPerSpeed));
        puff->EmitAt(at + ahead * along + side * across, bits);
    }
}
