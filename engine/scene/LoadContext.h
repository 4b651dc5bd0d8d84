#pragma once
// What a field reader needs while a scene or template file is being built: where it is (for error
// messages) and how to find the objects and templates the file refers to.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class GameObject;
class Template;

// A scene, template or field that cannot be built; the message names file, object and field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadContext {
    std::string file;                                            // the file being read
    std::string object;                                          // id of the object being read
    std::string field;                                           // "Type.field" being read
    std::function<GameObject*(std::string_view id)> findObject;  // "@id" lookup
    std::function<std::shared_ptr<const Template>(std::string_view name)> findTemplate;  // by name

    [[noreturn]] void Fail(const std::string& what) const;  // throws SceneLoadError with location
};
