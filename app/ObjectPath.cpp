/*
 * Finds scene objects by the tail of their path, refusing ambiguous ones. The static search scans
 * every object; the cache sits on top of it and starts afresh whenever the scene load count
 * changes.
 */
#include "app/ObjectPath.h"

#include <vector>

#include "app/ScriptRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

bool ObjectPath::EndsWithSegments(const std::string& path, const std::string& suffix) {
    if (path == suffix) return true;
    // The character before the suffix must be a slash, so "PlayButton" matches
    // "menuPanel/PlayButton" but not "menuPanel/BigPlayButton". The strict size test keeps that
    // index in range.
    return path.size() > suffix.size() && path.ends_with(suffix) &&
           path[path.size() - suffix.size() - 1] == '/';
}

GameObject* ObjectPath::TryFind(const std::string& path, std::string* why) {
    std::vector<GameObject*> matches;
    for (GameObject* o : AllObjects())
        if (EndsWithSegments(o->Path(), path)) matches.push_back(o);
    if (matches.size() == 1) return matches.front();
    if (why) {
        if (matches.empty()) {
            *why = "no object matches '" + path + "'";
        } else {
            std::string list;
            for (GameObject* o : matches) list += (list.empty() ? "" : ", ") + o->Path();
            *why = "'" + path + "' matches " + std::to_string(matches.size()) + " objects: " + list;
        }
    }
    return nullptr;
}

GameObject* ObjectPath::Find(const std::string& path) {
    std::string why;
    if (GameObject* o = TryFind(path, &why)) return o;
    throw ScriptError(why);
}

GameObject* ObjectPath::Cache::TryFind(const std::string& path) {
    if (load_ != SceneManager::LoadCount()) {
        found_.clear();
        load_ = SceneManager::LoadCount();
    }
    // A live entry is used without checking again that its path is still unique.
    if (auto it = found_.find(path); it != found_.end())
        if (GameObject* o = it->second.Get()) return o;
    GameObject* o = ObjectPath::TryFind(path);
    // Misses are not stored, so an object that appears later is found, at the cost of a full
    // search per failed lookup.
    if (o) found_[path] = Handle<GameObject>(o);
    return o;
}

// A path that matches nothing or several objects counts as not active.
bool ObjectPath::Cache::ActiveAt(const std::string& path) {
    GameObject* o = TryFind(path);
    return o && o->activeInHierarchy();
}

std::string ObjectPath::Cache::TextAt(const std::string& path) {
    GameObject* o = TryFind(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "";
}
