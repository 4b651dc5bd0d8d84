/*
 * Joins hub events to screen effects: coin and hit handlers trigger a pulse, particles, a flash or
 * a shake and then forget them. The fade works the other way round, with Update copying the
 * camera's alpha each frame. Every target is an optional handle, so an effect left unset is
 * skipped.
 */
#include "gameplay/RideFeedback.h"

#include "core/GameManager.h"
#include "engine/render/Particles.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "gameplay/ScreenFlash.h"
#include "gameplay/UIPulse.h"
#include "packages/horse/FollowCamera.h"

void RideFeedback::Register(ClassBinder<RideFeedback>& c) {
    c.Field("coinPulse", &RideFeedback::coinPulse);
    c.Field("hitFlash", &RideFeedback::hitFlash);
    c.Field("fade", &RideFeedback::fade);
    c.Field("camera", &RideFeedback::camera);
    c.Field("coinBurst", &RideFeedback::coinBurst);
    c.Field("coinBurstCount", &RideFeedback::coinBurstCount);
}

void RideFeedback::Start() {
    GameManager& hub = GameManager::Instance();
    hub.onCoinCollect.Add(this, &RideFeedback::OnCoinCollect);
    hub.onPlayerGetDamage.Add(this, &RideFeedback::OnHit);
    // The hit that ends the game raises onGameOver in place of the damage event, so it needs its
    // own subscription and still flashes only once.
    hub.onGameOver.Add(this, &RideFeedback::OnHit);
}

void RideFeedback::OnDisable() {
    GameManager& hub = GameManager::Instance();
    hub.onCoinCollect.Remove(this, &RideFeedback::OnCoinCollect);
    hub.onPlayerGetDamage.Remove(this, &RideFeedback::OnHit);
    hub.onGameOver.Remove(this, &RideFeedback::OnHit);
}

void RideFeedback::Update() {
    Image* image = fade.Get();
    if (!image) return;
    const FollowCamera* cam = camera.Get();
    // A missing or disabled camera counts as 0, so one switched off in the middle of a cut cannot
    // leave the screen dark.
    image->color.a = cam && cam->isActiveAndEnabled() ? cam->fadeAlpha() : 0;
    image->SetEnabled(image->color.a > 0);  // nothing to fill the screen with at rest
}

void RideFeedback::OnCoinCollect() {
    if (UIPulse* pulse = coinPulse.Get()) pulse->Pulse();
    if (Particles* sparkle = coinBurst.Get()) sparkle->Emit(coinBurstCount);
}

void RideFeedback::OnHit() {
    if (ScreenFlash* flash = hitFlash.Get()) flash->Flash();
    if (FollowCamera* cam = camera.Get()) cam->Shake();
}
