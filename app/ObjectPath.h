#pragma once
// Objects named by the last segments of their path from the scene root, as the runner's commands
// and the pilots name them: "menuPanel/PlayButton" matches "Canvas/menuPanel/PlayButton". A path
// must match exactly one object of the loaded scenes.

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/Handle.h"

class GameObject;

class ObjectPath {
public:
    // The one object at `path`, or null when none or several match (the reason in `why`).
    static GameObject* TryFind(const std::string& path, std::string* why = nullptr);
    // The one object at `path`; a path matching none or several throws ScriptError with the reason.
    static GameObject* Find(const std::string& path);
    // True when `path` ends with the whole segments of `suffix`.
    static bool EndsWithSegments(const std::string& path, const std::string& suffix);

    // Lookups asked every frame (the pilots): a path once found is kept by handle until the next
    // scene load or until its object goes, so a frame does not search every object again.
    class Cache {
    public:
        GameObject* TryFind(const std::string& path);
        bool ActiveAt(const std::string& path);       // found and active in the hierarchy
        std::string TextAt(const std::string& path);  // its Text's text; empty when none

    private:
        std::map<std::string, Handle<GameObject>, std::less<>> found_;
        uint64_t load_ = ~uint64_t{0};  // the scene load the entries belong to
    };
};
