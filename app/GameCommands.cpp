#include "app/GameCommands.h"

#include <cmath>
#include <cstdlib>

#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "gameplay/PlayerBehaviour.h"

namespace {

// The horse being ridden: the first rider on an active object.
PlayerBehaviour* RiddenHorse() {
    for (GameObject* o : AllObjects())
        if (auto* rider = o->GetComponent<PlayerBehaviour>(); rider && rider->isActiveAndEnabled())
            return rider;
    return nullptr;
}

Collider* FirstActiveCollider(const std::string& tag, const std::string* name) {
    for (GameObject* o : AllObjects()) {
        if (!o->activeInHierarchy() || !o->CompareTag(tag) || (name && o->name != *name)) continue;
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
        if (a[1].empty() || *end != '\0' || !std::isfinite(v) || v < -1 || v > 1)
            throw ScriptError("axis: expected a value from -1 to 1, got '" + a[1] + "'");
        Input::SetAxis(a[0], v);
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
        if (own && own->isActiveAndEnabled()) Physics::ReportTrigger(*own, *target);
        r.RunFrames(1);
    });
}
