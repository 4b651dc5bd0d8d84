#pragma once
// The complete panel's reckoning: when the panel opens, its numbers count up from 0 to what the HUD
// wrote into them, over `seconds`, and then the stars the ride earned pop in one by one. One star
// for finishing, a second for at least half the level's coins, a third for all of them. A number
// that someone else rewrites while it counts (a doubled reward) is left as they wrote it.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Text;

class CompleteCountUp : public Component {
public:
    std::vector<Handle<Text>> texts;        // counted together
    std::vector<Handle<GameObject>> stars;  // earned stars, shown in order
    float seconds = 0.8f;                   // game time for the count
    float starInterval = 0.25f;             // between two stars

    void OnEnable() override;
    void Update() override;

    int earnedStars() const { return earned_; }
    bool counting() const { return time_ >= 0 && time_ < seconds; }

    static void Register(ClassBinder<CompleteCountUp>& c);

    // Stars for `coins` of the level's `total` coins.
    static int StarsFor(int coins, int total);

private:
    struct Counted {
        long target = 0;
        std::string written;  // what we wrote last; anything else was written by someone else
        bool counting = false;
    };
    std::vector<Counted> counted_;
    float time_ = -1;
    int earned_ = 0;
    int starsShown_ = 0;
};
