#pragma once
// The course progress bar on the HUD: how far the rider is from the start line to the finish,
// measured along the spawned level's centre line (its CourseBounds), with the level's checkpoints
// marked on it where they lie. A marker turns `passedColor` and pops once its checkpoint is passed.
//
// `fill` is a filled image along the bar; `rider` a marker moved along it; `checkpointMarkers`
// are placed in course order, the spares hidden. Everything is found again when a level spawns.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class CourseBounds;
class Image;
class UIRect;

class CourseProgress : public Component {
public:
    Handle<GameObject> player;                          // the moving root the horses ride in
    Handle<Image> fill;                                 // filled from the left as the rider goes
    Handle<UIRect> rider;                               // moved along the bar
    std::vector<Handle<GameObject>> checkpointMarkers;  // in course order
    Color passedColor{0.3f, 0.85f, 0.35f, 1};

    void Update() override;

    float progress() const { return progress_; }  // 0 at the start line .. 1 at the finish
    // Where the level's checkpoints lie on the bar (0..1), in course order.
    const std::vector<float>& checkpoints() const { return marks_; }

    static void Register(ClassBinder<CourseProgress>& c);

private:
    void Bind(GameObject* level);
    static void Place(GameObject* marker, float share);

    Handle<GameObject> level_;
    Handle<CourseBounds> bounds_;
    float start_ = 0, finish_ = 1;  // metres along the centre line
    std::vector<Handle<GameObject>> checkpointObjects_;
    std::vector<float> marks_;
    std::vector<bool> passed_;
    float progress_ = 0;
};
