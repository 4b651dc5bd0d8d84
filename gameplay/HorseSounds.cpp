/*
 * Polls the controller and the animator each frame and turns changes of state into single sounds.
 * Hoof loops follow a different path: HoovesFor picks one or none, then Update stops the others
 * and starts the pick. The two was flags carry last frame's state between calls.
 */
#include "gameplay/HorseSounds.h"

#include "packages/horse/Animator.h"
#include "packages/horse/HorseController.h"

void HorseSounds::Register(ClassBinder<HorseSounds>& c) {
    c.Field("walk", &HorseSounds::walk);
    c.Field("trot", &HorseSounds::trot);
    c.Field("canter", &HorseSounds::canter);
    c.Field("gallop", &HorseSounds::gallop);
    c.Field("jump", &HorseSounds::jump);
    c.Field("land", &HorseSounds::land);
    c.Field("neigh", &HorseSounds::neigh);
}

AudioSource* HorseSounds::HoovesFor() const {
    const HorseController* horse = GetComponent<HorseController>();
    // A null answer makes Update stop whichever loops are playing, so hooves go quiet in mid-air.
    if (!horse || !horse->isActiveAndEnabled() || !horse->grounded()) return nullptr;
    // The gait the legs are seen moving in, where an animator draws them; else the speed's.
    const Animator* animator = GetComponent<Animator>();
    const HorseGait gait =
        animator && animator->isActiveAndEnabled() ? animator->gait().gait() : horse->gait();
    switch (gait) {
        case HorseGait::Walk:
            return walk.Get();
        case HorseGait::Trot:
            return trot.Get();
        case HorseGait::Canter:
            return canter.Get();
        case HorseGait::Gallop:
            return gallop.Get();
        case HorseGait::Idle:
            break;
    }
    return nullptr;
}

void HorseSounds::Update() {
    if (const HorseController* horse = GetComponent<HorseController>()) {
        bool grounded = horse->grounded();
        // wasGrounded_ begins true, so a horse that starts in the air sounds a take-off on its
        // first frame.
        if (wasGrounded_ && !grounded)
            if (AudioSource* s = jump.Get()) s->Play();
        if (!wasGrounded_ && grounded)
            if (AudioSource* s = land.Get()) s->Play();
        wasGrounded_ = grounded;
    }
    if (const Animator* animator = GetComponent<Animator>()) {
        bool neighing = animator->currentState == "Neigh";
        // Only entering the state plays the sound; staying in it does not play it again.
        if (neighing && !wasNeighing_)
            if (AudioSource* s = neigh.Get()) s->Play();
        wasNeighing_ = neighing;
    }
    // The hooves after the landing, which is the first beat back on the ground.
    AudioSource* hooves = HoovesFor();
    for (AudioSource* loop : {walk.Get(), trot.Get(), canter.Get(), gallop.Get()})
        if (loop && loop != hooves && loop->isPlaying()) loop->Stop();
    // The isPlaying test lets a running loop carry on instead of starting over each frame.
    if (hooves && !hooves->isPlaying()) hooves->Play();
}

void HorseSounds::OnDisable() {
    for (AudioSource* loop : {walk.Get(), trot.Get(), canter.Get(), gallop.Get()})
        if (loop) loop->Stop();
}
