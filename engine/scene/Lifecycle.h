#pragma once
// The engine's side of the component lifecycle: who gets which hook, when. Internal to engine/.

#include <string>

class Component;
class GameObject;
class Scene;

class Lifecycle {
public:
    static GameObject* NewObject(Scene& scene, std::string name, GameObject* parent);  // no hooks
    static void Activate(GameObject* object);    // object became active in the hierarchy
    static void Deactivate(GameObject* object);  // object became inactive in the hierarchy
    static void EnableComponent(Component* c);   // Awake the first time, then OnEnable
    static void DisableComponent(Component* c);  // OnDisable, and its routines end

    static void MarkDestroyed(GameObject* object);  // the whole tree; queued for the end of frame
    static void MarkDestroyed(Component* c);
    static void ProcessDestroyQueue();
    static void DestroyAll(Scene& scene);  // an unloading scene: disable everything, then destroy

    // Start of components that have not started yet, then Update of every active, enabled, started
    // component. Objects made during these phases wait for the next frame either way.
    static void RunStartsAndUpdates();
    static void BroadcastFocus(bool hasFocus);
    static void BroadcastQuit();

    static void MoveTree(GameObject* root, Scene& to);  // re-homes a tree in another scene
};
