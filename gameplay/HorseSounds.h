#pragma once
// The horse's own sounds, on the rider's root beside its controller and animator: the hoof loop of
// the gait its legs move in (the animator's gait model; none standing or in the air), the take-off
// and the landing of a jump, and the neigh when the animator plays "Neigh" (at the finish). The
// sources are the authors'; spatial ones sound from the horse.

#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

class HorseSounds : public Component {
public:
    Handle<AudioSource> walk, trot, canter, gallop;  // hoof loops
    Handle<AudioSource> jump, land, neigh;

    void Update() override;
    void OnDisable() override;  // the hooves fall silent with the horse

    static void Register(ClassBinder<HorseSounds>& c);

private:
    AudioSource* HoovesFor() const;  // the loop for the pace now, or null
    bool wasGrounded_ = true;
    bool wasNeighing_ = false;
};
