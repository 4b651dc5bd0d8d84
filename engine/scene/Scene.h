#pragma once
// A loaded scene: the objects it owns, in creation order. Objects kept across scene loads live in
// the persistent scene, which is never unloaded.

#include <memory>
#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    explicit Scene(std::string sceneName, bool isPersistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;  // registered scene name ("" for the persistent set)
    bool persistent;   // the keep-across-loads set

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class Lifecycle;
    std::vector<std::unique_ptr<GameObject>> objects_;
};
