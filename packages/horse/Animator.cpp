/*
 * Turns the horse's motion into part rotations. Each frame Update re-binds the parts if needed,
 * feeds the controller's motion to the gait model, takes over its state name and writes its pose
 * onto the parts. Play only prods the gait model and sets the label; the movement follows in the
 * next Update. Rest rotations are recorded once per part and outlive a re-bind, since every pose
 * is laid on top of them.
 */
#include "packages/horse/Animator.h"

#include <algorithm>

#include "packages/horse/HorseController.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {

// Depth first, with the root itself included, so the first match in child order wins. Inactive
// objects are found too, and an empty name matches nothing.
GameObject* FindIn(GameObject* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    if (root->name == name) return root;
    for (GameObject* child : root->children())
        if (GameObject* found = FindIn(child, name)) return found;
    return nullptr;
}

// Skips inactive objects, so of several models with the same name the one on show is taken.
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
    // Refused before anything changes, so the current state and its time run on.
    if (!avatar.HasState(stateName)) {
        Log::Warning("Animator: rig '" + avatar.name + "' has no state '" + stateName + "'");
        return;
    }
    if (stateName == "Neigh") {
        model_.Rear();
    } else if (stateName == "Stumble") {
        model_.Stumble();
    } else {
        // Any other state has no movement of its own to start; the gait model is settled and goes
        // back to following the motion.
        model_.Settle();
    }
    currentState = stateName;
    stateTime = 0;
}

void Animator::SetAvatar(const Avatar& rig) {
    avatar = rig;
    // The recorded rests are kept on purpose: the parts may be in mid-stride now, and their
    // present rotation would be a wrong rest.
    bound_ = false;
}

GameObject* Animator::Model() const {
    if (avatar.model.empty()) return gameObject();
    return FindActiveIn(gameObject(), avatar.model);
}

Vec3 Animator::RestOf(GameObject* part) const {
    // A part seen before gives its recorded rest; only a new part is read from its transform,
    // which no pose has touched yet.
    for (const auto& [object, rest] : rests_)
        if (object.Get() == part) return rest;
    return part->transform.rotation;
}

void Animator::Bind() {
    GameObject* model = Model();
    modelObject_ = Handle<GameObject>(model);
    parts_.clear();
    // The model handle is empty here, so Update tries to bind again next frame.
    if (!model) return;
    auto bind = [&](GameObject* part, int joint, bool add) {
        // Parts the model lacks and joints the pose lacks are passed over, so a partial model
        // still moves where it can.
        if (!part || joint < 0) return;
        const Vec3 rest = RestOf(part);
        if (std::none_of(rests_.begin(), rests_.end(), [&](const auto& r) { return r.first.Get() == part; }))
            rests_.emplace_back(Handle<GameObject>(part), rest);
        parts_.push_back({Handle<GameObject>(part), joint, rest, add});
    };
    // Parts named as joints take their joint; a model of parts names its legs and tail in the rig.
    for (const auto& joint : model_.pose()) {
        if (joint.name == "Root") continue;  // the model object itself is turned only through its body
        bind(FindIn(model, std::string(joint.name)), GaitModel::JointIndex(joint.name), false);
    }
    static constexpr const char* kUpper[] = {"LegFLUpper", "LegFRUpper", "LegBLUpper", "LegBRUpper"};
    // A leg part is used only where the upper joint has no part of its own. With no "LegFLUpper"
    // in the model, the rig's first leg, "LegFL" by default, takes that joint.
    for (size_t i = 0; i < avatar.legs.size() && i < 4; ++i)
        if (!FindIn(model, kUpper[i]))
            bind(FindIn(model, avatar.legs[i]), GaitModel::JointIndex(kUpper[i]), false);
    if (!FindIn(model, "Tail1")) bind(FindIn(model, avatar.tail), GaitModel::JointIndex("Tail1"), false);
    // A part called "Neck" is left to the joint loop above, so it is not bound twice.
    if (avatar.neck != "Neck") bind(FindIn(model, avatar.neck), GaitModel::JointIndex("Neck"), false);
    // Must stay the last binding. Update runs through the parts in this order, and an adding part
    // needs its own joint's rotation written first; the other way round, that write would wipe out
    // the lean.
    GameObject* root = FindIn(model, "Root");
    if (!root) root = FindIn(model, avatar.body);
    // The lean goes onto the body when it is also a joint of its own, else the body takes the root.
    bind(root, GaitModel::JointIndex("Root"),
         root && root->name != "Root" && GaitModel::JointIndex(root->name) >= 0);
    bound_ = true;
}

void Animator::Update() {
    const float dt = Time::deltaTime;
    stateTime += dt;
    // An inactive model also forces a new search, which is how a switch to another model is
    // noticed.
    if (!bound_ || !modelObject_.Get() || !modelObject_.Get()->activeInHierarchy()) Bind();

    GaitModel::Motion motion;
    if (const HorseController* horse = GetComponent<HorseController>()) {
        motion = {horse->speed(), horse->grounded(), horse->verticalSpeed(), horse->turnRate()};
        // Copied every frame, so speeds changed on the controller reach the gait at once.
        model_.walkSpeed = horse->walkSpeed;
        model_.trotSpeed = horse->trotSpeed;
        model_.canterSpeed = horse->canterSpeed;
        model_.gallopSpeed = horse->gallopSpeed;
    }
    model_.stride = avatar.stride > 0 ? avatar.stride : 1;
    model_.Step(motion, dt);
    const std::string state(model_.state());
    // A state played by name that the model does not keep (a gait, "Jump") gives way to the motion.
    if (state != currentState && avatar.HasState(state)) {
        currentState = state;
        stateTime = 0;
    }

    if (!modelObject_.Get()) return;
    const auto& pose = model_.pose();
    for (const Part& part : parts_) {
        GameObject* o = part.object.Get();
        if (!o) continue;
        const Vec3& r = pose[part.joint].rotation;
        if (part.add) {
            // Added to the value written earlier in this same frame, so the lean does not build up
            // over time.
            o->transform.rotation.z += r.z;
        } else {
            // Set from the rest each time, not from the last frame: a rest of 10 and a pose of 5
            // give 15 however long it runs.
            o->transform.rotation = {part.rest.x + r.x, part.rest.y + r.y, part.rest.z + r.z};
        }
    }
}
