/*
 * Runs the complete panel's animation from one clock, time_. OnEnable takes the target numbers out
 * of the texts and works out the stars; Update then drives the count and, after it, the stars. The
 * texts must therefore hold their final values before the panel is enabled. A negative time_ means
 * idle.
 */
#include "gameplay/CompleteCountUp.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/UIController.h"
#include "gameplay/UIPulse.h"

void CompleteCountUp::Register(ClassBinder<CompleteCountUp>& c) {
    c.Field("texts", &CompleteCountUp::texts);
    c.Field("stars", &CompleteCountUp::stars);
    c.Field("seconds", &CompleteCountUp::seconds);
    c.Field("starInterval", &CompleteCountUp::starInterval);
}

// Doubling the coins avoids rounding half of an odd total: of 7 coins, 3 earn one star (6 < 7), 4
// earn two (8 >= 7) and 7 earn three. A level without coins gives all three.
int CompleteCountUp::StarsFor(int coins, int total) {
    if (total <= 0) return 3;
    return 1 + (coins * 2 >= total ? 1 : 0) + (coins >= total ? 1 : 0);
}

void CompleteCountUp::OnEnable() {
    counted_.assign(texts.size(), {});
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].Get();
        if (!t) continue;
        char* end = nullptr;
        const long value = std::strtol(t->text.c_str(), &end, 10);
        if (t->text.empty() || *end != '\0') continue;  // not a number: shown as it is
        // The original text is stored as the last one written, so the first Update does not take
        // it for someone else's change.
        counted_[i] = {value, t->text, true};
    }
    int coins = 0, total = 0;
    if (UIController* hud = UIController::Instance()) coins = hud->coins;
    for (GameObject* o : AllObjects())
        if (o->CompareTag("Coin")) ++total;
    earned_ = StarsFor(coins, total);
    for (const Handle<GameObject>& star : stars)
        if (GameObject* s = star.Get()) s->SetActive(false);
    starsShown_ = 0;
    time_ = 0;
}

void CompleteCountUp::Update() {
    if (time_ < 0) return;
    time_ += Time::deltaTime;
    const float share = seconds > 0 ? std::min(time_ / seconds, 1.0f) : 1.0f;
    // The count slows towards its end: with 0.8 seconds and a target of 100, 0.4 seconds in gives
    // share 0.5, eased 0.75 and the text 75.
    const float eased = 1 - (1 - share) * (1 - share);
    for (size_t i = 0; i < counted_.size() && i < texts.size(); ++i) {
        Counted& c = counted_[i];
        Text* t = texts[i].Get();
        if (!c.counting || !t) continue;
        if (t->text != c.written) {
            c.counting = false;  // rewritten meanwhile: theirs stands
            continue;
        }
        c.written = std::to_string(std::lround(static_cast<double>(c.target) * eased));
        t->text = c.written;
        if (share >= 1) c.counting = false;
    }
    // Stars after the count, one at a time.
    while (starsShown_ < earned_ && starsShown_ < static_cast<int>(stars.size()) &&
           time_ >= seconds + starsShown_ * starInterval) {
        if (GameObject* s = stars[starsShown_].Get()) {
            s->SetActive(true);
            if (UIPulse* pulse = s->GetComponent<UIPulse>()) pulse->Pulse();
        }
        // Counted even when the handle is empty, or the loop would never get past that star.
        ++starsShown_;
    }
    // Goes idle only when both the numbers and the stars are done; the next enabling starts the
    // clock again.
    if (share >= 1 && starsShown_ >= std::min(earned_, static_cast<int>(stars.size()))) time_ = -1;
}
