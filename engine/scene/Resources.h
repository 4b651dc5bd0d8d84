#pragma once
// Built-in resources: templates looked up by name.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

class Resources {
public:
    // The templates read or registered so far, owned by the engine context.
    struct Cache {
        std::map<std::string, std::shared_ptr<const Template>, std::less<>> loaded;
    };

    // The template NAME: registered in code, or read from assets/templates/NAME.json. Null if none.
    static std::shared_ptr<const Template> Load(std::string_view name);
    static void Register(std::shared_ptr<const Template> t);  // makes a template known by its name
};
