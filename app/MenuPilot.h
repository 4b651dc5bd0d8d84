#pragma once
// The autopilot's way through the screens around a ride: it accepts the consent panel on a first
// start, walks the main menu, the horse, mode and level selection as a player would (pressing the
// buttons on screen, reading what they show), picks the furthest level that is open and presses
// Play. It closes a full-screen ad after a moment, as a player taps its close button. The riding
// itself is the Autopilot's; it presses Home on the level-complete panel, and this brings the
// player back through the menus to the next level.

#include <iosfwd>
#include <string>

#include "app/ObjectPath.h"

class MenuPilot {
public:
    explicit MenuPilot(std::ostream& out);

    void Attach();  // runs Step at the start of every frame from now on
    void Step();

private:
    ObjectPath::Cache paths_;  // what it looks at, found once per scene load
    void Consent();
    void Menu();
    bool CloseAd();
    bool Ready();  // a player takes a moment between taps
    bool Press(const std::string& path);
    void Say(const std::string& line);

    std::ostream& out_;
    double nextTap_ = 0;               // real time of the next tap
    double adSince_ = -1;              // real time the ad on screen opened, -1 when none
    unsigned long long load_ = ~0ull;  // the scene load the menu state below belongs to
    bool loadingSaid_ = false;
    int horsePresses_ = 0;  // Next presses still to make on this visit of the horse screen
    bool horseChosen_ = false;
    bool levelChosen_ = false;
    int rides_ = 0;  // levels started from the menu so far
};
