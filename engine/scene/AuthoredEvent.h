#pragma once
// Calls wired in a scene file: target object, "Component.Operation" and an optional argument.
// Raising it calls each operation through the registry, in the order written. A call whose target
// object is gone is skipped quietly (the scene let it go); one that names no such component or
// operation on it is skipped with a warning; one that throws is logged as an error ("Settings.
// SaveSettings on 'settingPanel' failed: ...") and the calls after it still run.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

class GameObject;

class AuthoredEvent {
public:
    struct Call {
        Handle<GameObject> target;                               // object carrying the component
        std::string component;                                   // registered type name
        std::string operation;                                   // registered operation name
        std::shared_ptr<const nlohmann::ordered_json> argument;  // fixed argument; null: none
    };

    std::vector<Call> calls;

    // Runs every call. `dynamicArgument` goes to operations that take one and have none fixed
    // (a slider passes its new value this way).
    void Invoke(const nlohmann::ordered_json* dynamicArgument = nullptr) const;
    bool empty() const { return calls.empty(); }
};
