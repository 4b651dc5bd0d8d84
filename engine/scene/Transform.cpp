/*
 * Derives matrices, rotations and world values on demand from the plain position, rotation and
 * scale fields. Queries go through Resolve, which brings the parent chain up to date first,
 * compares the fields with the copies in its cache and recomputes only what changed. Callers can
 * therefore write the fields directly, without a notification. Each recomputed world gets a new
 * version number, by which children notice that their parent changed.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/GameObject.h"

namespace {
// Versions come from one counter so that a (parent, version) pair never repeats, even when a
// destroyed parent's memory is reused by a new object.
struct TransformVersions {
    // Starts at 1 because version 0 means the world values must be recomputed, and a root records
    // 0 as its parent's version.
    std::uint64_t next = 1;
};
TransformVersions versions;

// Roll about z is applied first, then pitch about x, then yaw about y: (0, 90, 0) turns +z to +x.
glm::quat FromEulerDegrees(const Vec3& e) {
    return glm::quat_cast(glm::eulerAngleYXZ(glm::radians(e.y), glm::radians(e.x), glm::radians(e.z)));
}

// Pitch comes back within -90 to 90, so (100, 0, 0) returns as pitch 80 with yaw and roll half a
// turn round, the same rotation.
Vec3 ToEulerDegrees(const glm::quat& q) {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
    return {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)};
}
}  // namespace

Transform& Transform::operator=(const Transform& other) {
    position = other.position;
    rotation = other.rotation;
    scale = other.scale;
    return *this;
}

Transform* Transform::parent() const {
    if (!owner_ || !owner_->parent()) return nullptr;
    return &owner_->parent()->transform;
}

const Transform::Cache& Transform::Resolve() const {
    const Transform* p = parent();
    if (p) p->Resolve();
    Cache& c = cache_;
    bool localChanged = !c.valid || c.position != position || c.rotation != rotation || c.scale != scale;
    if (localChanged) {
        // Skipped when only position or scale changed, so an exact quaternion stored by
        // SetLocalRotation survives a move.
        if (!c.valid || c.rotation != rotation) c.localRotation = FromEulerDegrees(rotation);
        c.position = position;
        c.rotation = rotation;
        c.scale = scale;
        c.local = glm::translate(glm::mat4(1), ToGlm(position)) * glm::mat4_cast(c.localRotation) *
                  glm::scale(glm::mat4(1), ToGlm(scale));
        c.valid = true;
    }
    std::uint64_t parentVersion = p ? p->cache_.version : 0;
    // Say the parent goes from version 4 to 9: the child recorded 4, so it rebuilds and takes 10,
    // which its own children notice in turn.
    if (localChanged || c.parent != p || c.parentVersion != parentVersion || c.version == 0) {
        if (p) {
            c.world = p->cache_.world * c.local;
            c.worldRotation = glm::normalize(p->cache_.worldRotation * c.localRotation);
            c.worldScale = p->cache_.worldScale * ToGlm(scale);
        } else {
            c.world = c.local;
            c.worldRotation = c.localRotation;
            c.worldScale = ToGlm(scale);
        }
        c.parent = p;
        c.parentVersion = parentVersion;
        c.version = versions.next++;
    }
    return c;
}

glm::quat Transform::localRotation() const {
    return Resolve().localRotation;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    rotation = ToEulerDegrees(q);
    // Keep the exact quaternion rather than the one the Euler angles round-trip to.
    Resolve();
    // Resolve has just cached the new Euler angles, so later calls see no change in rotation and
    // keep this quaternion.
    cache_.localRotation = glm::normalize(q);
    cache_.local = glm::translate(glm::mat4(1), ToGlm(position)) * glm::mat4_cast(cache_.localRotation) *
                   glm::scale(glm::mat4(1), ToGlm(scale));
    cache_.version = 0;  // world recomputed on the next query
}

glm::mat4 Transform::localMatrix() const {
    return Resolve().local;
}

Vec3 Transform::worldPosition() const {
    return FromGlm(glm::vec3(Resolve().world[3]));
}

void Transform::SetWorldPosition(const Vec3& p) {
    const Transform* up = parent();
    if (!up) {
        position = p;
        return;
    }
    // With the parent at (10, 0, 0), unrotated and unscaled, world (12, 0, 0) gives position (2,
    // 0, 0).
    glm::vec4 local = glm::inverse(up->worldMatrix()) * glm::vec4(ToGlm(p), 1);
    position = FromGlm(glm::vec3(local));
}

glm::quat Transform::worldRotation() const {
    return Resolve().worldRotation;
}

void Transform::SetWorldRotation(const glm::quat& q) {
    const Transform* up = parent();
    SetLocalRotation(up ? glm::inverse(up->worldRotation()) * q : q);
}

Vec3 Transform::worldScale() const {
    return FromGlm(Resolve().worldScale);
}

// The reference points into the cache, so a later query can change the matrix behind it; copy it
// to keep a value.
const glm::mat4& Transform::worldMatrix() const {
    return Resolve().world;
}

Vec3 Transform::Forward() const {
    return FromGlm(worldRotation() * glm::vec3(0, 0, 1));
}

Vec3 Transform::Right() const {
    return FromGlm(worldRotation() * glm::vec3(1, 0, 0));
}

Vec3 Transform::Up() const {
    return FromGlm(worldRotation() * glm::vec3(0, 1, 0));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return FromGlm(glm::vec3(worldMatrix() * glm::vec4(ToGlm(local), 1)));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return FromGlm(glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(ToGlm(world), 1)));
}

std::uint64_t Transform::worldVersion() const {
    return Resolve().version;
}
