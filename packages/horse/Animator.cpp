#include "packages/horse/Animator.h"

#include <array>
#include <cmath>
#include <numbers>

#include "packages/horse/HorseController.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

// Each leg's place in the cycle (front left, front right, back left, back right) and the swing.
struct GaitPose {
    std::array<float, 4> offset;
    float swing;  // degrees either side
};

GaitPose PoseOf(HorseGait gait) {
    switch (gait) {
        case HorseGait::Walk:
            return {{0.0f, 0.5f, 0.75f, 0.25f}, 18};
        case HorseGait::Trot:
            return {{0.0f, 0.5f, 0.5f, 0.0f}, 26};
        case HorseGait::Canter:
            return {{0.0f, 0.3f, 0.55f, 0.8f}, 34};
        case HorseGait::Gallop:
            return {{0.0f, 0.1f, 0.5f, 0.6f}, 42};
        case HorseGait::Idle:
            break;
    }
    return {{0, 0, 0, 0}, 0};
}

GameObject* FindIn(GameObject* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    if (root->name == name) return root;
    for (GameObject* child : root->children())
        if (GameObject* found = FindIn(child, name)) return found;
    return nullptr;
}

GameObject* FindActiveIn(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name && root->activeInHierarchy()) return root;
    for (GameObject* child : root->children())
        if (GameObject* found = FindActiveIn(child, name)) return found;
    return nullptr;
}

}  // namespace

void Animator::Register(ClassBinder<Animator>& c) {
    c.Field("avatar", &Animator::avatar);
    c.Field("currentState", &Animator::currentState);
    c.Operation("Play", &Animator::Play);
}

void Animator::Play(const std::string& stateName) {
    if (!avatar.HasState(stateName)) {
        Log::Warning("Animator: rig '" + avatar.name + "' has no state '" + stateName + "'");
        return;
    }
    currentState = stateName;
    stateTime = 0;
    manual_ = true;
}

void Animator::SetAvatar(const Avatar& rig) {
    avatar = rig;
    bound_ = false;
}

GameObject* Animator::Model() const {
    if (avatar.model.empty()) return gameObject();
    return FindActiveIn(gameObject(), avatar.model);
}

void Animator::Bind() {
    GameObject* model = Model();
    model_ = Handle<GameObject>(model);
    legs_.clear();
    if (!model) return;
    for (const std::string& leg : avatar.legs) legs_.emplace_back(FindIn(model, leg));
    body_ = Handle<GameObject>(FindIn(model, avatar.body));
    neck_ = Handle<GameObject>(FindIn(model, avatar.neck));
    tail_ = Handle<GameObject>(FindIn(model, avatar.tail));
    bound_ = true;
}

void Animator::Update() {
    const float dt = Time::deltaTime;
    stateTime += dt;
    if (!bound_ || !model_.Get() || !model_.Get()->activeInHierarchy()) Bind();
    if (!model_.Get()) return;

    const HorseController* horse = GetComponent<HorseController>();
    if (!manual_ && horse) {
        std::string state(horse->grounded() ? HorseGaitName(horse->gait()) : "Jump");
        if (state != currentState && avatar.HasState(state)) {
            currentState = state;
            stateTime = 0;
        }
    }
    if (manual_ && currentState != "Neigh" && currentState != "Jump") manual_ = false;  // gaits hand back

    const float speed = horse ? horse->speed() : 0;
    const float stride = avatar.stride > 0 ? avatar.stride : 1;
    phase_ = std::fmod(phase_ + speed / stride * dt, 1.0f);

    float legAngle[4] = {0, 0, 0, 0};
    float bodyPitch = 0, neckPitch = 0, tailPitch = 20;
    if (currentState == "Neigh") {
        // Rear up over half a second and paw the air while the state lasts.
        const float rise = std::min(stateTime / 0.5f, 1.0f);
        const float paw = std::sin(stateTime * 10) * 15 * rise;
        bodyPitch = -30 * rise;
        neckPitch = -20 * rise;
        legAngle[0] = -60 * rise + paw;
        legAngle[1] = -60 * rise - paw;
        legAngle[2] = legAngle[3] = 20 * rise;
        tailPitch = 40;
    } else if (currentState == "Jump") {
        legAngle[0] = legAngle[1] = -55;
        legAngle[2] = legAngle[3] = 45;
        bodyPitch = -8;
        tailPitch = 50;
    } else {
        HorseGait gait = horse ? horse->gait() : HorseGait::Idle;
        GaitPose pose = PoseOf(gait);
        for (int i = 0; i < 4; ++i)
            legAngle[i] = pose.swing * std::sin(2 * std::numbers::pi_v<float> * (phase_ + pose.offset[i]));
        neckPitch = gait == HorseGait::Gallop ? 10 : 0;
        tailPitch = 20 + pose.swing * 0.5f;
    }
    for (size_t i = 0; i < legs_.size() && i < 4; ++i)
        if (GameObject* leg = legs_[i].Get()) leg->transform.rotation.x = legAngle[i];
    if (GameObject* b = body_.Get()) b->transform.rotation.x = bodyPitch;
    if (GameObject* n = neck_.Get())
        n->transform.rotation.x = 35 + neckPitch;  // at rest the neck leans forwards
    if (GameObject* t = tail_.Get()) t->transform.rotation.x = tailPitch;
}
