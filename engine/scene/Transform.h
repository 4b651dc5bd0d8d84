#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world placement
// that follows from the hierarchy.
//
// Conventions: +X right, +Y up, +Z forward (the world of the scene files; the renderer draws it with
// glm's left-handed camera so +X is on the right of the screen). Lengths in metres. `rotation` holds
// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw): a positive yaw turns Forward
// from +Z towards +X.
//
// The local fields are plain data that game code and scene files write directly. World values are
// cached and recomputed on the next query after this transform or any ancestor changed (a query
// compares the local fields with the ones the cache was made from, up the parent chain).

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Vector.h"

class GameObject;

inline glm::vec3 ToGlm(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromGlm(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

class Transform {
public:
    Vec3 position;        // relative to the parent, metres
    Vec3 rotation;        // relative to the parent, Euler degrees (see above)
    Vec3 scale{1, 1, 1};  // relative to the parent

    explicit Transform(GameObject* owner = nullptr) : owner_(owner) {}
    // A copy carries the local values only: it belongs to no object (its world is its local).
    Transform(const Transform& other)
        : position(other.position), rotation(other.rotation), scale(other.scale) {}
    // Assigning sets the local values and keeps the object this transform belongs to.
    Transform& operator=(const Transform& other);

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;  // the parent object's transform, null at a root

    glm::quat localRotation() const;            // `rotation` as a quaternion
    void SetLocalRotation(const glm::quat& q);  // stored back as Euler degrees
    glm::mat4 localMatrix() const;              // local -> parent space

    Vec3 worldPosition() const;
    void SetWorldPosition(const Vec3& p);  // sets the local position that puts it there
    glm::quat worldRotation() const;
    void SetWorldRotation(const glm::quat& q);  // sets the local rotation that gives it
    Vec3 worldScale() const;                    // product of the scales up the chain (ignores shear)
    const glm::mat4& worldMatrix() const;       // local -> world

    Vec3 Forward() const;  // world direction of local +Z
    Vec3 Right() const;    // world direction of local +X
    Vec3 Up() const;       // world direction of local +Y

    Vec3 TransformPoint(const Vec3& local) const;         // local -> world
    Vec3 InverseTransformPoint(const Vec3& world) const;  // world -> local

    // Changes whenever the world placement changes (for caches of derived data, e.g. collider boxes).
    std::uint64_t worldVersion() const;

private:
    struct Cache {
        bool valid = false;
        Vec3 position, rotation, scale;  // local values the cache was made from
        glm::quat localRotation{1, 0, 0, 0};
        glm::mat4 local{1};
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        glm::quat worldRotation{1, 0, 0, 0};
        glm::mat4 world{1};
        glm::vec3 worldScale{1};
        std::uint64_t version = 0;
    };
    const Cache& Resolve() const;

    GameObject* owner_ = nullptr;
    mutable Cache cache_;
};
