/*
 * Adds the game's own commands to the script runner: two print state as JSON, one sets an input
 * axis and one reports a trigger contact between the ridden horse and a chosen collider. The
 * commands keep nothing between calls; those that need an object search the world for it each time
 * they run. Arguments are checked first and missing objects next, and either failure throws
 * ScriptError before the command has changed anything in the game.
 */
#include "app/GameCommands.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "gameplay/PlayerBehaviour.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseController.h"

namespace {

// The horse being ridden: the first rider on an active object.
PlayerBehaviour* RiddenHorse() {
    for (GameObject* o : AllObjects())
        if (auto* rider = o->GetComponent<PlayerBehaviour>(); rider && rider->isActiveAndEnabled())
            return rider;
    return nullptr;
}

// A null name accepts any object with the tag. A given name must equal the object's own name, not
// its path, and the first match in world order wins.
Collider* FirstActiveCollider(const std::string& tag, const std::string* name) {
    for (GameObject* o : AllObjects()) {
        if (!o->activeInHierarchy() || !o->CompareTag(tag) || (name && o->name != *name)) continue;
        // A matching object whose collider is missing or disabled does not end the search; a later
        // object may still qualify.
        if (auto* c = o->GetComponent<Collider>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

}  // namespace

void AddGameCommands(ScriptRunner& runner) {
    runner.AddCommand("print save", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (!a.empty()) throw ScriptError("usage: print save");
        if (!SaveData::Instance) throw ScriptError("print save: there is no save record");
        r.PrintLine(ToJson(*SaveData::Instance, false));
    });
    // An axis of the input layer held at a value, as a stick or the arrow keys hold it.
    runner.AddCommand("axis", [](ScriptRunner&, const ScriptRunner::Args& a) {
        if (a.size() != 2) throw ScriptError("usage: axis NAME VALUE");
        char* end = nullptr;
        const float v = std::strtof(a[1].c_str(), &end);
        // strtof stops at the first character it cannot use, so "0.5x" leaves end on the x and is
        // refused. An empty string leaves end on the terminator and needs its own test, and "nan"
        // parses but would slip through both range comparisons.
        if (a[1].empty() || *end != '\0' || !std::isfinite(v) || v < -1 || v > 1)
            throw ScriptError("axis: expected a value from -1 to 1, got '" + a[1] + "'");
        Input::SetAxis(a[0], v);
    });
    // The ridden horse's motion and animation: its state, gait, jump phase, lean, and each leg's place
    // in the stride (0 at the hoof's strike) and whether its hoof is down.
    runner.AddCommand("print horse", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (!a.empty()) throw ScriptError("usage: print horse");
        PlayerBehaviour* rider = RiddenHorse();
        if (!rider) throw ScriptError("print horse: no horse is being ridden");
        const Animator* animator = nullptr;
        const HorseController* horse = nullptr;
        // Climbs from the rider to the root and keeps the nearest component of each kind, as the
        // two may sit on different objects. If one is not found, its fields are left out of the
        // line.
        for (GameObject* o = rider->gameObject(); o; o = o->parent()) {
            if (!animator) animator = o->GetComponent<Animator>();
            if (!horse) horse = o->GetComponent<HorseController>();
        }
        // Three decimals, worked in double so the JSON stays short: 1.23456 becomes 1234.56, then
        // 1235, then 1.235.
        auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
        // Starting from an object rather than a null value makes the output {} when neither
        // component is found.
        nlohmann::json line = nlohmann::json::object();
        if (horse) {
            line["speed"] = rounded(horse->speed());
            line["grounded"] = horse->grounded();
            line["softGround"] = horse->onSoftGround;
        }
        if (animator) {
            const GaitModel& g = animator->gait();
            // Indexed by the numeric value of the jump phase, so the order here must follow that
            // enum.
            static constexpr const char* kJump[] = {"none", "gather", "flight", "land"};
            line["state"] = animator->currentState;
            line["gait"] = std::string(HorseGaitName(g.gait()));
            line["jump"] = kJump[static_cast<int>(g.jumpPhase())];
            line["lean"] = rounded(g.lean());
            nlohmann::json legs = nlohmann::json::object();
            for (int leg = 0; leg < GaitModel::kLegs; ++leg) {
                const auto l = static_cast<GaitModel::Leg>(leg);
                legs[std::string(GaitModel::LegName(l))] = {{"phase", rounded(g.legPhase(l))},
                                                            {"down", g.inStance(l)}};
            }
            line["legs"] = legs;
        }
        r.PrintLine(line.dump());
    });
    // The contact is delivered in one frame, as the physics would deliver it.
    runner.AddCommand("touch", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (a.empty() || a.size() > 2) throw ScriptError("usage: touch TAG [NAME]");
        PlayerBehaviour* rider = RiddenHorse();
        if (!rider) throw ScriptError("touch: no horse is being ridden");
        Collider* target = FirstActiveCollider(a[0], a.size() == 2 ? &a[1] : nullptr);
        if (!target)
            throw ScriptError("touch: no active collider tagged '" + a[0] + "'" +
                              (a.size() == 2 ? " named '" + a[1] + "'" : std::string()));
        Collider* own = rider->GetComponent<Collider>();
        // A missing or disabled collider on the rider means no contact is reported, but the frame
        // below still runs.
        if (own && own->isActiveAndEnabled()) Physics::ReportTrigger(*own, *target);
        r.RunFrames(1);
    });
}
