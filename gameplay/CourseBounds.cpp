/*
 * Each frame finds where the moving root lies relative to the course's centre line, tells the
 * horse controller whether the ground is soft, and puts a rider outside the band back. All the
 * queries rest on NearestTo, which measures flat distance in this object's local space.
 */
#include "gameplay/CourseBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/PlayerBehaviour.h"
#include "packages/horse/HorseController.h"

void CourseBounds::Register(ClassBinder<CourseBounds>& c) {
    c.Field("path", &CourseBounds::path);
    c.Field("halfWidth", &CourseBounds::halfWidth);
    c.Field("trackHalfWidth", &CourseBounds::trackHalfWidth);
    c.Field("startPoint", &CourseBounds::startPoint);
}

void CourseBounds::Update() {
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    for (const Handle<GameObject>& horse : level->horses) {
        GameObject* o = horse.Get();
        // Only a horse in play with an enabled rider is checked; without one, onSoftGround keeps
        // its last value.
        if (!o || !o->activeInHierarchy()) continue;
        PlayerBehaviour* rider = o->GetComponent<PlayerBehaviour>();
        if (!rider || !rider->isActiveAndEnabled()) continue;
        // Every horse rides inside the one moving root: one rider puts them all back.
        GameObject* root = o->root();
        const Vec3 at = root->transform.worldPosition();
        if (HorseController* pace = root->GetComponent<HorseController>()) pace->onSoftGround = !OnTrack(at);
        if (!Contains(at)) rider->PutBackOnCourse(startPoint.Get());
        return;
    }
}

// Projects the point on every segment and keeps the closest hit; on a tie the earlier segment
// wins. For the path (0,0), (10,0), (10,10) and the point (12,4), the second segment wins with
// distance 2 and along 10 + 4 = 14.
CourseBounds::Nearest CourseBounds::NearestTo(const Vec3& world) const {
    Nearest best{std::numeric_limits<float>::infinity(), 0, false};
    // With fewer than two points there is no line: distance 0 makes every place count as on the
    // course, and the early return keeps size() - 2 from wrapping below zero.
    if (path.size() < 2) return {0, 0, false};
    const Vec3 p = transform().InverseTransformPoint(world);
    const size_t last = path.size() - 2;
    float walked = 0;
    for (size_t i = 0; i <= last; ++i) {
        const float ax = path[i].x, az = path[i].z;
        const float dx = path[i + 1].x - ax, dz = path[i + 1].z - az;
        const float length2 = dx * dx + dz * dz;
        // Two equal points give a zero length; t = 0 then avoids the division.
        const float t = length2 > 0 ? ((p.x - ax) * dx + (p.z - az) * dz) / length2 : 0;
        const float along = std::clamp(t, 0.0f, 1.0f);
        const float distance = std::hypot(p.x - (ax + dx * along), p.z - (az + dz * along));
        const float length = std::sqrt(length2);
        if (distance < best.distance) {
            // Uses the unclamped t, since the clamped one can't show that the point lies beyond an
            // end. Inner segments don't count: overshooting one at a bend is still on the course.
            best = {distance, walked + along * length, (i == 0 && t < 0) || (i == last && t > 1)};
        }
        walked += length;
    }
    return best;
}

bool CourseBounds::Contains(const Vec3& world) const {
    const Nearest n = NearestTo(world);
    return n.distance <= halfWidth && !n.pastAnEnd;
}

bool CourseBounds::OnTrack(const Vec3& world) const {
    if (path.size() < 2) return true;
    return NearestTo(world).distance <= trackHalfWidth;
}

float CourseBounds::Along(const Vec3& world) const {
    return NearestTo(world).along;
}
