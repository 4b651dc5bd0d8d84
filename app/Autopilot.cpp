/*
 * Turns the loaded level into a row of points and steers the horse towards a point a little way
 * ahead on it. Step runs once a frame and hands over to RideLoadedLevel, which calls StartLevel
 * when the scene load count has changed, reports what changed on screen, then either answers an
 * end panel or rides. StartLevel has to come first, because riding reads route_ and the lists of
 * coins and hazards, whose places are stored as route indexes. Ride ends by setting the input axes
 * and the jump button, or by passing the same decision to advise.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>

#include "core/GameManager.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/PlayerBehaviour.h"

namespace {

constexpr float kLookAhead = 6;      // metres of route ahead the rider aims at
constexpr float kBlockWarning = 20;  // metres ahead at which a block is steered round
constexpr float kCoinReach = 14;     // metres ahead at which a coin is aimed for

// Height is left out, so lengths, nearest points and angles are all measured on the ground plane
// and a slope does not change them.
float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.z * b.z;
}
float Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}

// The handle from the last call is tried first, so the scan over all objects runs only when that
// horse is gone or inactive. Null when no enabled rider is found, and then the frame goes by
// without riding.
GameObject* RiddenHorse(Handle<GameObject>& last) {
    if (GameObject* o = last.Get(); o && o->activeInHierarchy()) return o;
    for (GameObject* o : AllObjects())
        if (auto* r = o->GetComponent<PlayerBehaviour>(); r && r->isActiveAndEnabled()) {
            last = Handle<GameObject>(o);
            return o;
        }
    return nullptr;
}

}  // namespace

Autopilot::Autopilot(std::ostream& out) : out_(out) {}

// The phase captures this, so the autopilot must stay alive and in place for as long as the engine
// runs frames.
void Autopilot::Attach() {
    Engine::AddInputPhase([this] { Step(); });
}

void Autopilot::Step() {
    if (SceneManager::GetActiveSceneName() == "GamePlay") RideLoadedLevel();
}

void Autopilot::Say(const std::string& line) {
    const double t = Time::time();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", t);
    out_ << stamp << line << std::endl;
}

// A missing object, an object without a Button and a refused press all end in the same "could not
// be pressed" line; nothing is thrown or retried here.
void Autopilot::Press(const std::string& path) {
    GameObject* o = paths_.TryFind(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (b && b->Press())
        Say("button " + o->name + " pressed");
    else
        Say("button " + path + " could not be pressed");
}

void Autopilot::RideLoadedLevel() {
    GamePlayController* controller = GamePlayController::Instance();
    GameObject* level = controller ? controller->spawnedLevel() : nullptr;
    if (!level) return;
    // The new count is stored only once the level object exists, so a level spawned some frames
    // after its scene loads still gets its StartLevel.
    if (SceneManager::LoadCount() != seenLoad_) {
        seenLoad_ = SceneManager::LoadCount();
        StartLevel(level);
    }
    WatchScreen();
    if (!advise && AnswerPanels()) return;
    if (GameObject* horse = RiddenHorse(horse_)) Ride(horse);
}

void Autopilot::StartLevel(GameObject* level) {
    // The level selection keeps one entry per level, the first unlocked. A ride that starts in the
    // level itself (the frame benchmark, GALLOP_FIRST_SCENE=GamePlay) never passed that screen, so
    // the autopilot leaves the save as the screen would.
    SaveData& save = *SaveData::Instance;
    const size_t levels = GamePlayController::Instance()->levels.size();
    if (save.LevelDatas.size() < levels) {
        // Entries already there keep their values; only the added ones start locked. Index 0
        // exists, since this branch needs at least one level.
        save.LevelDatas.resize(levels, LevelData(false, 0));
        save.LevelDatas[0].isUnlocked = true;
        QWDataBase::SaveProgress();
    }

    // The route: the track parts' centres in order, filled in to a point a metre, then the finish.
    route_.clear();
    coins_.clear();
    hazards_.clear();
    checkpoints_.clear();
    announced_.clear();
    std::vector<Vec3> parts;
    for (GameObject* o : AllObjects()) {
        if (o->root() != level) continue;
        // The parts are not sorted, so the route runs in the order AllObjects gives them.
        if (o->name.rfind("TrackPart", 0) == 0) parts.push_back(o->transform.worldPosition());
        if (o->CompareTag("Finish")) finish_ = Handle<GameObject>(o);
    }
    if (GameObject* f = finish_.Get()) parts.push_back(f->transform.worldPosition());
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const Vec3 d = parts[i + 1] - parts[i];
        // Parts 10.5 m apart give 10 steps of 1.05 m, so one index is roughly one metre. The
        // minimum of 1 avoids a division by zero when two parts coincide.
        const int steps = std::max(1, static_cast<int>(Length(d)));
        // k stops before the next part's centre, which the next round adds as its own first point;
        // the very last centre is added after the loop.
        for (int k = 0; k < steps; ++k) route_.push_back(parts[i] + d * (static_cast<float>(k) / steps));
    }
    if (!parts.empty()) route_.push_back(parts.back());

    // A second pass, because Nearest and Right need the finished route.
    for (GameObject* o : AllObjects()) {
        if (o->root() != level || route_.empty()) continue;
        std::vector<Thing>* list = o->CompareTag("Coin")          ? &coins_
                                   : o->CompareTag("FailTrigger") ? &hazards_
                                   : o->CompareTag("CheckPoint")  ? &checkpoints_
                                                                  : nullptr;
        if (!list) continue;
        const Vec3 p = o->transform.worldPosition();
        const int i = Nearest(p);
        // On a stretch running along +z, right is +x, so a coin 1.5 m to the +x side is stored
        // with side 1.5 and one on the other side with -1.5.
        list->push_back(Thing{Handle<GameObject>(o), o->name, i, Dot(p - route_[i], Right(i))});
    }
    // Taking the texts as they stand now keeps WatchScreen from reporting the starting values as a
    // coin or a hit.
    lastCoins_ = paths_.TextAt("coinTxt");
    lastHealth_ = paths_.TextAt("playerHealthCountTxt");
    panelAnswered_ = false;
    panelSince_ = -1;
    finished_ = false;
    level_ = level->name;
    Say("level started: " + level->name + " (" + std::to_string(route_.size()) + " m, " +
        std::to_string(coins_.size()) + " coins, " + std::to_string(hazards_.size()) + " hazards, reward " +
        std::to_string(GameManager::Instance().currentLevelReward) + ")");
}

void Autopilot::WatchScreen() {
    const std::string coins = paths_.TextAt("coinTxt");
    if (coins != lastCoins_) {
        lastCoins_ = coins;
        Say("coin collected (" + coins + ")");
    }
    const std::string health = paths_.TextAt("playerHealthCountTxt");
    if (health != lastHealth_) {
        lastHealth_ = health;
        Say("hit a hazard, health " + health + ", back to the last checkpoint");
        // The horse will meet the same hazards again, so they may be narrated again.
        announced_.clear();
    }
    for (Thing& c : checkpoints_) {
        GameObject* o = c.object.Get();
        // A checkpoint's side plays no part in steering, so the huge value can mark it as told
        // until StartLevel rebuilds the list.
        if (o && !o->activeSelf() && c.side != 1e9f) {
            c.side = 1e9f;  // narrated once
            Say("checkpoint " + c.name + " passed");
        }
    }
    if (!finished_ && finish_.Get() && !finish_.Get()->activeSelf()) {
        // From here Ride returns at once, until StartLevel clears the flag.
        finished_ = true;
        Say("finish line crossed");
    }
}

// True for as long as a panel is up, which keeps Ride from overwriting the released controls.
bool Autopilot::AnswerPanels() {
    const bool complete = paths_.ActiveAt("completePanel");
    const bool fail = paths_.ActiveAt("failPanel");
    if (!complete && !fail) return false;
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
    Input::SetButton("Jump", false);
    // Negative only on the panel's first frame, so a finish is counted and its result read once
    // per level start.
    if (panelSince_ < 0) {
        panelSince_ = Time::time();
        if (complete) {
            ++levelsFinished_;
            lastLevel_ = level_;
            lastResult_ = "coins " + paths_.TextAt("totalCoinCollectedTxt") + ", reward " +
                          paths_.TextAt("levelRewardTxt") + ", total " + paths_.TextAt("totalRewardTxt");
            Say("panel completePanel: " + lastResult_);
        } else {
            Say("panel failPanel");
        }
    }
    // A player reads the panel for a moment before tapping.
    if (!panelAnswered_ && Time::time() - panelSince_ >= 1.0) {
        // Set before the press, so there is one attempt per level start even if the button cannot
        // be pressed.
        panelAnswered_ = true;
        // Home goes back through the menus (the menu pilot picks the level just opened), Next rides on.
        const bool home = homeByTurns && levelsFinished_ % 2 == 1;
        const char* onComplete = home ? "completePanel/HomeButton" : "completePanel/NextButton";
        Press(complete ? onComplete : "failPanel/RestartButton");
    }
    return true;
}

// Scans the whole route and compares squared distances, which saves the root. On a tie the earlier
// point wins.
int Autopilot::Nearest(const Vec3& p) const {
    int best = 0;
    float bestDistance = 1e30f;
    for (size_t i = 0; i < route_.size(); ++i) {
        const Vec3 d = p - route_[i];
        const float dist = Dot(d, d);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Turns the route's direction a quarter to the right: (0, 0, 1) becomes (1, 0, 0). The last point
// has no successor and borrows the segment before it; two coinciding points give +x.
Vec3 Autopilot::Right(int index) const {
    const int a = std::min(index, static_cast<int>(route_.size()) - 2);
    Vec3 d = route_[a + 1] - route_[a];
    const float l = Length(d);
    if (l <= 0) return {1, 0, 0};
    d = d * (1 / l);
    return {d.z, 0, -d.x};
}

void Autopilot::Ride(GameObject* horse) {
    if (route_.size() < 2 || finished_) return;
    GameObject* root = horse->root();
    const Vec3 pos = root->transform.worldPosition();
    const Vec3 forward = root->transform.Forward();
    const int here = Nearest(pos);

    // Where to be across the track: round a block that is near, else on the next coin, else the middle.
    float goal = 0;
    bool dodging = false;
    for (const Thing& h : hazards_) {
        GameObject* o = h.object.Get();
        const int ahead = h.routeIndex - here;
        // Two points behind still count, so the horse does not swing back to the middle while it
        // is beside the block.
        if (!o || !o->activeInHierarchy() || ahead < -2 || ahead > kBlockWarning) continue;
        const bool hurdle = h.name.rfind("Hurdle", 0) == 0;
        if (std::find(announced_.begin(), announced_.end(), h.name) == announced_.end()) {
            announced_.push_back(h.name);
            Say("hazard " + h.name +
                " ahead: " + (hurdle ? "jump" : (h.side > 0 ? "steer left" : "steer right")));
        }
        // The first block in list order sets the side, not the nearest. Hurdles never do, as they
        // are jumped.
        if (!hurdle && !dodging) {
            goal = h.side > 0 ? -2.0f : 2.0f;
            dodging = true;
        }
    }
    if (!dodging)
        for (const Thing& c : coins_) {
            GameObject* o = c.object.Get();
            const int ahead = c.routeIndex - here;
            if (!o || !o->activeInHierarchy() || ahead < 0 || ahead > kCoinReach) continue;
            goal = c.side;
            break;
        }

    const int aim = std::min(here + static_cast<int>(kLookAhead), static_cast<int>(route_.size()) - 1);
    const Vec3 target = route_[aim] + Right(aim) * goal;
    const Vec3 to = target - pos;
    // Both headings are zero along +z and grow towards +x, so a positive error means turning
    // right.
    const float wanted = std::atan2(to.x, to.z);
    const float facing = std::atan2(forward.x, forward.z);
    // Wrapping picks the shorter turn: wanted 170 and facing -170 give 340, which becomes -20.
    float error = (wanted - facing) * 180 / std::numbers::pi_v<float>;
    while (error > 180) error -= 360;
    while (error < -180) error += 360;
    // Full steering from 20 degrees of error; 5 degrees give 0.25.
    const float steer = std::clamp(error / 20.0f, -1.0f, 1.0f);

    // Jump a hurdle so the horse is in the air while it passes over it.
    bool jump = false;
    Collider* body = horse->GetComponent<Collider>();
    const float halfLength = body ? body->size.z / 2 : 1.1f;
    for (const Thing& h : hazards_) {
        GameObject* o = h.object.Get();
        if (!o || !o->activeInHierarchy() || h.name.rfind("Hurdle", 0) != 0) continue;
        const float d = Dot(o->transform.worldPosition() - pos, forward);
        // Measured from centre to centre along the horse's heading. With the fallback half length
        // of 1.1 the jump starts when the hurdle is less than 2.7 m ahead.
        if (d > 0 && d < halfLength + 0.4f + 1.2f) jump = true;
    }
    // The listener gets the plain jump wish, without the press and release pattern made below.
    if (advise) {
        advise(steer, jump);
        return;
    }
    Input::SetAxis("Horizontal", steer);
    Input::SetAxis("Vertical", 1);
    // A press is a down and an up: hold for one frame, then let go.
    Input::SetButton("Jump", jump && !jumpHeld_);
    // Must follow SetButton, since both read the previous frame's value. While a hurdle stays in
    // range the button goes down, up, down, up.
    jumpHeld_ = jump && !jumpHeld_;
}
