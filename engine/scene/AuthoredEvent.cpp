#include "engine/scene/AuthoredEvent.h"

#include <exception>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void AuthoredEvent::Invoke(const nlohmann::ordered_json* dynamicArgument) const {
    std::vector<Call> snapshot = calls;  // a call may rewire the event
    for (const Call& c : snapshot) {
        GameObject* target = c.target.Get();
        if (!target) continue;  // its object is gone: nothing to call
        Component* component = target->GetComponent(c.component);
        const OperationInfo* op = component ? component->GetTypeInfo()->FindOperation(c.operation) : nullptr;
        if (!op) {
            Log::Warning("Authored call " + c.component + "." + c.operation + " on '" + target->name +
                         "' has no target component");
            continue;
        }
        const nlohmann::ordered_json* arg =
            c.argument ? c.argument.get() : (op->takesArgument ? dynamicArgument : nullptr);
        // A call that throws is logged and the next one still runs; a press never ends the game.
        try {
            op->call(*component, arg);
        } catch (const std::exception& e) {
            Log::Error(c.component + "." + c.operation + " on '" + target->name + "' failed: " + e.what());
        }
    }
}
