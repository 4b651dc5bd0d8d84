#pragma once
// The engine's side of the component lifecycle: who gets which hook, when. Internal to engine/.

#include <cstdint>
#include <string>
#include <vector>

class Component;
class GameObject;
class Scene;

class Lifecycle {
public:
    // The lifecycle's lists, owned by the engine context. Their buffers are kept from frame to frame,
    // so a frame in steady state allocates nothing.
    struct Queues {
        std::vector<GameObject*> objectQueue;    // destroyed trees, freed at the end of the frame
        std::vector<Component*> componentQueue;  // destroyed single components
        std::vector<Component*> startQueue;      // enabled and not started yet; null where one left
        std::vector<Component*> updateList;      // started components with an Update, in hook order
        bool updateHoles = false;                // updateList holds nulls of freed components
        bool updateUnsorted = false;             // an object changed scene since the list was sorted
        std::vector<GameObject*> tree;           // scratch: the tree being torn down
        std::vector<GameObject*> torn;           // scratch: objects torn down in this round
        std::vector<GameObject*> parents;        // scratch: surviving parents of torn roots
        std::vector<Scene*> scenes;              // scratch: scenes that lost objects in this round
        uint64_t nextSceneOrder = 0;             // order stamp of the next object to join a scene
    };

    static GameObject* NewObject(Scene& scene, std::string name, GameObject* parent);  // no hooks
    static void Activate(GameObject* object);    // object became active in the hierarchy
    static void Deactivate(GameObject* object);  // object became inactive in the hierarchy
    static void EnableComponent(Component* c);   // Awake the first time, then OnEnable
    static void DisableComponent(Component* c);  // OnDisable, and its routines end

    static void MarkDestroyed(GameObject* object);  // the whole tree; queued for the end of frame
    static void MarkDestroyed(Component* c);
    static void ProcessDestroyQueue();
    static void DestroyAll(Scene& scene);  // an unloading scene: disable everything, then destroy
    static void Forget(Component* c);      // the component is being freed: it leaves every list

    // Start of components that have not started yet, then Update of every active, enabled, started
    // component. Objects made during these phases wait for the next frame either way.
    static void RunStartsAndUpdates();
    static void BroadcastFocus(bool hasFocus);
    static void BroadcastQuit();

    static void MoveTree(GameObject* root, Scene& to);  // re-homes a tree in another scene

private:
    static void MarkTree(GameObject* o);  // o and everything below: destroyed for handles, no hooks
    template <class EachComponent>
    static void TearDown(EachComponent each);  // the one teardown order, for any set of components
    static void FreeTornObjects(Queues& q);    // frees this round's torn-down objects
};
