#pragma once
// What the HUD answers the ride's events with, beyond the numbers: the coin counter pops and the
// coin sparkles at each coin, a hazard hit flashes the screen red and shakes the camera, and across a respawn
// the screen darkens as the riding camera cuts to the checkpoint (the camera says how dark).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class FollowCamera;
class Image;
class Particles;
class ScreenFlash;
class UIPulse;

class RideFeedback : public Component {
public:
    Handle<UIPulse> coinPulse;     // on the coin counter
    Handle<ScreenFlash> hitFlash;  // the red flash
    Handle<Image> fade;            // full-screen black; its alpha follows the camera's cut
    Handle<FollowCamera> camera;   // the riding camera
    Handle<Particles> coinBurst;   // the sparkle of a coin taken
    int coinBurstCount = 10;       // bits in one sparkle

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Register(ClassBinder<RideFeedback>& c);

private:
    void OnCoinCollect();
    void OnHit();
};
