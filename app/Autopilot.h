#pragma once
// The autopilot: plays the game as a player would, with the buttons on screen and the input
// layer's keys only (no `touch`, no moving objects by hand), and narrates each step on `out`, one
// line per event. It looks at the scene the way a player looks at the screen: where the track
// runs, where the coins, hazards and panels are.
//
// RideLoadedLevel() is the riding part: one frame of riding the level loaded in "GamePlay", and of
// answering its complete and fail panels. Step() is what runs every frame; it rides whenever the
// gameplay scene is up (MenuPilot takes the other scenes).

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/ObjectPath.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Vector.h"

class GameObject;

class Autopilot {
public:
    explicit Autopilot(std::ostream& out);

    void Attach();  // runs Step at the start of every frame from now on
    void Step();
    void RideLoadedLevel();

    int levelsFinished() const { return levelsFinished_; }
    // The last level finished ("Level0") and its complete panel ("coins 12, reward 50, total 62").
    const std::string& lastLevel() const { return lastLevel_; }
    const std::string& lastResult() const { return lastResult_; }

    // After a finish, press Home and Next by turns instead of Next alone; set when a MenuPilot walks
    // the menus back to the next level.
    bool homeByTurns = false;

    // When set, the autopilot only says how it would ride (steering -1..1, whether to jump this frame)
    // and leaves the controls and the panels to whoever listens: a test that rides by touch.
    std::function<void(float steer, bool jump)> advise;

private:
    ObjectPath::Cache paths_;   // what it looks at, found once per scene load
    Handle<GameObject> horse_;  // the horse ridden last
    struct Thing {
        Handle<GameObject> object;
        std::string name;
        int routeIndex = 0;  // nearest point of the route
        float side = 0;      // metres right of the centre line
    };

    void StartLevel(GameObject* level);
    void WatchScreen();
    bool AnswerPanels();
    void Ride(GameObject* horse);
    int Nearest(const Vec3& p) const;
    Vec3 Right(int index) const;
    void Press(const std::string& path);
    void Say(const std::string& line);

    std::ostream& out_;
    uint64_t seenLoad_ = 0;
    int levelsFinished_ = 0;
    std::vector<Vec3> route_;  // the centre line, a point a metre
    std::vector<Thing> coins_, hazards_, checkpoints_;
    Handle<GameObject> finish_;
    std::vector<std::string> announced_;  // hazards already narrated this attempt
    std::string lastCoins_, lastHealth_;
    std::string level_, lastLevel_, lastResult_;
    bool panelAnswered_ = false;
    double panelSince_ = -1;
    bool jumpHeld_ = false;
    bool finished_ = false;
};
