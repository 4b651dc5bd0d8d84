/*
 * Turns positions in the spawned level into shares of the way from start to finish and shows them
 * on a bar. Bind runs when the level changes and stores the range and the sorted checkpoints;
 * Update then moves fill and rider and marks passed checkpoints. Both measure with
 * CourseBounds::Along, so rider and markers share one scale.
 */
#include "gameplay/CourseProgress.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "gameplay/CourseBounds.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/UIPulse.h"

namespace {

// Depth first, parents before children, so the front of the result is the first match in tree
// order.
void Collect(GameObject* o, const char* tag, std::vector<GameObject*>& out) {
    if (o->CompareTag(tag)) out.push_back(o);
    for (GameObject* child : o->children()) Collect(child, tag, out);
}

}  // namespace

void CourseProgress::Register(ClassBinder<CourseProgress>& c) {
    c.Field("player", &CourseProgress::player);
    c.Field("fill", &CourseProgress::fill);
    c.Field("rider", &CourseProgress::rider);
    c.Field("checkpointMarkers", &CourseProgress::checkpointMarkers);
    c.Field("passedColor", &CourseProgress::passedColor);
}

void CourseProgress::Place(GameObject* marker, float share) {
    // Equal left and right anchors pin the marker to one point of the bar instead of stretching
    // it.
    if (UIRect* r = marker->GetComponent<UIRect>()) r->anchorMin.x = r->anchorMax.x = share;
}

void CourseProgress::Bind(GameObject* level) {
    level_ = Handle<GameObject>(level);
    bounds_ = Handle<CourseBounds>(level ? level->GetComponent<CourseBounds>() : nullptr);
    // Emptied before the early return below, so a level without bounds keeps no checkpoints of the
    // previous one.
    checkpointObjects_.clear();
    marks_.clear();
    passed_.clear();
    CourseBounds* bounds = bounds_.Get();
    if (!bounds) return;
    std::vector<GameObject*> finish, checkpoints;
    Collect(level, "Finish", finish);
    Collect(level, "CheckPoint", checkpoints);
    start_ =
        bounds->startPoint.Get() ? bounds->Along(bounds->startPoint.Get()->transform.worldPosition()) : 0;
    // Without a finish object the range is a nominal one metre, which keeps it valid.
    finish_ = finish.empty() ? start_ + 1 : bounds->Along(finish.front()->transform.worldPosition());
    // At least one metre, so the divisions below can't hit zero or flip sign; Update uses the same
    // floor to stay on the same scale.
    const float length = std::max(finish_ - start_, 1.0f);
    std::vector<std::pair<float, GameObject*>> order;
    for (GameObject* cp : checkpoints)
        order.emplace_back(
            std::clamp((bounds->Along(cp->transform.worldPosition()) - start_) / length, 0.0f, 1.0f), cp);
    // Tree order need not be course order, and markers are matched to checkpoints by index.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < checkpointMarkers.size(); ++i) {
        GameObject* marker = checkpointMarkers[i].Get();
        if (!marker) continue;
        marker->SetActive(i < order.size());
        if (i < order.size()) Place(marker, order[i].first);
    }
    // Fills three lists in step: index i means the same checkpoint in each, and the same marker in
    // checkpointMarkers.
    for (const auto& [share, cp] : order) {
        marks_.push_back(share);
        checkpointObjects_.emplace_back(cp);
        passed_.push_back(false);
    }
}

void CourseProgress::Update() {
    GamePlayController* controller = GamePlayController::Instance();
    GameObject* level = controller ? controller->spawnedLevel() : nullptr;
    // Also binds again while the level has no live CourseBounds, so one that turns up later is
    // still found.
    if (level != level_.Get() || (level && !bounds_.Get())) Bind(level);
    CourseBounds* bounds = bounds_.Get();
    GameObject* root = player.Get();
    if (!bounds || !root) return;

    const float length = std::max(finish_ - start_, 1.0f);
    // With the start at 10 m and the finish at 210 m, a rider 60 m along gets (60 - 10) / 200 =
    // 0.25. Positions before the start or past the finish are held at 0 and 1.
    progress_ = std::clamp((bounds->Along(root->transform.worldPosition()) - start_) / length, 0.0f, 1.0f);
    if (Image* bar = fill.Get()) bar->SetFillAmount(progress_);
    if (UIRect* r = rider.Get()) r->anchorMin.x = r->anchorMax.x = progress_;

    // A checkpoint's object goes off when the rider passes it.
    for (size_t i = 0; i < checkpointObjects_.size() && i < checkpointMarkers.size(); ++i) {
        GameObject* cp = checkpointObjects_[i].Get();
        // The passed_ flag limits colour and pop to one time per checkpoint; a checkpoint object
        // that no longer exists counts as passed.
        if (passed_[i] || (cp && cp->activeSelf())) continue;
        passed_[i] = true;
        if (GameObject* marker = checkpointMarkers[i].Get()) {
            if (Image* image = marker->GetComponent<Image>()) image->color = passedColor;
            if (UIPulse* pulse = marker->GetComponent<UIPulse>()) pulse->Pulse();
        }
    }
}
