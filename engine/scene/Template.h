#pragma once
// Templates: stored objects from which copies are made with Instantiate. A template file
// (assets/templates/NAME.json) has the form of a scene's object list, with one root object:
//
//   { "template": "CodePoolManager",
//     "objects": [ { "id": "manager", "name": "CodePoolManager", "components": [ ... ] } ],
//     "templates": [ { "template": "CodePool", "objects": [ ... ] } ] }
//
// "templates" holds templates used only by this file (a manager's member template, say); a field
// naming a template finds those first, then the files under assets/templates/.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class Template {
public:
    std::string name;                // the template's name
    std::string file;                // where it was read from (for error messages)
    nlohmann::ordered_json objects;  // the object list, scene-file form
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> local;  // nested templates

    // Parses a template document; throws SceneLoadError naming `file` when it is malformed.
    static std::shared_ptr<const Template> Parse(const nlohmann::ordered_json& document, std::string file);
};

// A typed reference to a template whose root carries a component of type T.
template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> t) : template_(std::move(t)) {}
    const Template* Get() const { return template_.get(); }
    explicit operator bool() const { return template_ != nullptr; }

private:
    std::shared_ptr<const Template> template_;
};
