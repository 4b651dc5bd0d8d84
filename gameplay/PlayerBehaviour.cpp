/*
 * Sorts trigger contacts by tag and raises the matching hub events. A survivable hazard makes a
 * round trip: OnTriggerEnter raises the damage event, and this class's own handler, added in
 * Start, moves the horse back and takes one health. The finish instead sets finished_, shuts down
 * the ride and raises the completion event after a delay. Health is static, so it outlasts any one
 * rider, while the checkpoint and finished_ belong to the instance.
 */
#include "gameplay/PlayerBehaviour.h"

#include "core/CodePoolManager.h"
#include "core/GameManager.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/UIController.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseInput.h"

void PlayerBehaviour::Register(ClassBinder<PlayerBehaviour>& c) {
    c.Field("lastCheckPoint", &PlayerBehaviour::lastCheckPoint);
    c.Field("particles", &PlayerBehaviour::particles);
    c.Field("mainCamera", &PlayerBehaviour::mainCamera);
    c.Field("coinCollectParticle", &PlayerBehaviour::coinCollectParticle);
    c.Field("horseNum", &PlayerBehaviour::horseNum);
}

void PlayerBehaviour::RefillSpentHealth() {
    // Health of 1 or 2 is left alone; only zero or less goes back to 3.
    if (playerHealth <= 0) playerHealth = kFullHealth;
}

void PlayerBehaviour::Start() {
    GameManager::Instance().onPlayerGetDamage.Add(this, &PlayerBehaviour::OnPlayerGetDamage);
}

void PlayerBehaviour::OnDisable() {
    // Once removed the handler stays off: a horse switched off and on no longer takes damage.
    GameManager::Instance().onPlayerGetDamage.Remove(this, &PlayerBehaviour::OnPlayerGetDamage);
}

template <class T>
T* PlayerBehaviour::FindUpwards() const {
    // The search begins at this object and climbs, so the nearest match wins.
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

void PlayerBehaviour::OnTriggerEnter(Collider& other) {
    GameManager& hub = GameManager::Instance();
    Collider* own = GetComponent<Collider>();
    GameObject* touched = other.gameObject();

    if (touched->CompareTag("Coin")) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinCollectSfx();
        if (GameObject* effect = coinCollectParticle.Get()) effect->SetActive(true);
        touched->SetActive(false);
        hub.onCoinCollect.Raise();
    }
    if (touched->CompareTag("FailTrigger")) {
        // Read before the event is raised, because the handler lowers it. Starting at 3, three
        // hits leave 2, 1 and 0; the fourth finds 0 and ends the game.
        const int32_t h = playerHealth;
        if (own) own->SetEnabled(false);
        if (Animator* animator = FindUpwards<Animator>()) animator->Play("Stumble");
        if (h <= 0) {
            // No timer is set on this branch, so the collider turned off above is not turned on
            // again from here.
            hub.onGameOver.Raise();
        } else {
            hub.onPlayerGetDamage.Raise();
            if (CodePoolManager* pool = CodePoolManager::Instance()) {
                Handle<Collider> collider(own);
                // The level may be gone by then; the handle answers null and nothing is touched.
                pool->Wait(kColliderOffSeconds, [collider] {
                    if (Collider* c = collider.Get()) c->SetEnabled(true);
                });
            }
        }
    }
    if (touched->CompareTag("CheckPoint")) {
        touched->SetActive(false);
        // The marker is switched off so that it is not collected again, but its transform still
        // serves as the place to return to.
        lastCheckPoint = Handle<GameObject>(touched);
        hub.onCheckPointCollected.Raise();
    }
    if (touched->CompareTag("Finish")) {
        touched->SetActive(false);
        if (own) own->SetEnabled(false);
        OnFinish();
    }
    if (touched->CompareTag("Start")) {
        if (GamePlayController* level = GamePlayController::Instance())
            level->KeepThisHorseEnableAndDisableOther(horseNum);
    }
}

void PlayerBehaviour::PutBackOnCourse(GameObject* fallback) {
    // The completion event comes two seconds after the finish, and the horse must not be moved
    // back in that time.
    if (finished_) return;
    GameObject* marker = lastCheckPoint.Get();
    if (!marker) marker = fallback;
    if (!marker) return;
    Log::Info("Off the course: back to " + marker->name);
    MoveRootTo(*marker);
}

void PlayerBehaviour::OnFinish() {
    finished_ = true;
    if (HorseInput* input = FindUpwards<HorseInput>()) input->SetEnabled(false);
    if (Animator* animator = FindUpwards<Animator>()) animator->Play("Neigh");
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBgAudio();
    if (GameObject* effects = particles.Get()) effects->SetActive(true);
    if (GameObject* camera = mainCamera.Get()) camera->SetActive(false);
    if (UIController* hud = UIController::Instance()) {
        hud->DiablePlayerControls();
        hud->StopClock();
    }
    // The lambda captures nothing, so the event does not depend on this rider still existing when
    // the wait ends.
    if (CodePoolManager* pool = CodePoolManager::Instance())
        pool->Wait(2, [] { GameManager::Instance().onLevelComplete.Raise(); });
}

void PlayerBehaviour::OnPlayerGetDamage() {
    // Before the first checkpoint the horse stays where it is, but the hit still costs health.
    if (GameObject* marker = lastCheckPoint.Get()) MoveRootTo(*marker);
    --playerHealth;
    // The HUD shows the health after this decrease, whichever of us handled the event first.
    if (UIController* hud = UIController::Instance()) hud->ShowPlayerHealth();
}

void PlayerBehaviour::MoveRootTo(const GameObject& marker) {
    // The whole hierarchy moves, so it is the root that lands on the marker; this object keeps its
    // offset from the root.
    GameObject* root = gameObject()->root();
    root->transform.SetWorldPosition(marker.transform.worldPosition());
    root->transform.SetWorldRotation(marker.transform.worldRotation());
}
