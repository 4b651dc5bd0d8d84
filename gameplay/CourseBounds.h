#pragma once
// Where a level may be ridden: a band `halfWidth` metres either side of the course's centre line
// (`path`, points on the ground in the level's own space), cut off square at the line's first and
// last points, which lie behind the start and at the end of the run-out past the finish. A rider
// who leaves the band is put back on the course as a hazard would put it back, with no health lost,
// at the last checkpoint passed or, before the first, at `startPoint`. Riders who finished are left
// alone. Checked every frame whatever the rider's collider is doing.
//
// The track itself is the middle `trackHalfWidth` metres of the band; beside it the ground is soft
// and the ridden horse's controller is told so, which slows it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class GameObject;

class CourseBounds : public Component {
public:
    std::vector<Vec3> path;         // centre line, level space; only x and z count
    float halfWidth = 20;           // metres either side of the centre line
    float trackHalfWidth = 4;       // metres either side of the centre line that are track
    Handle<GameObject> startPoint;  // where a rider goes back to before passing a checkpoint

    void Update() override;

    bool Contains(const Vec3& world) const;  // whether a world point lies on the course
    bool OnTrack(const Vec3& world) const;   // whether it lies on the track itself
    float Along(const Vec3& world) const;    // metres along the centre line to the point nearest it

    static void Register(ClassBinder<CourseBounds>& c);

private:
    struct Nearest {
        float distance;  // metres from the centre line
        float along;     // metres along it
        bool pastAnEnd;  // beyond its first or last point
    };
    Nearest NearestTo(const Vec3& world) const;
};
