#pragma once
// The render components that are active and enabled now, kept as they enable and disable, so a
// renderer reads three lists instead of walking the scenes. Adding and removing are O(1); the
// order of a list is not meaningful. The lists are a service of the engine context.

#include <memory>
#include <vector>

class Camera;
class DirectionalLight;
class MeshRenderer;
class ServiceOwner;

class RenderRegistry {
public:
    static const std::vector<MeshRenderer*>& meshRenderers();
    static const std::vector<Camera*>& cameras();
    static const std::vector<DirectionalLight*>& lights();
    static std::unique_ptr<ServiceOwner> MakeState();  // the lists the engine context holds

    // Component hooks.
    static void Add(MeshRenderer* m);
    static void Remove(MeshRenderer* m);
    static void Add(Camera* c);
    static void Remove(Camera* c);
    static void Add(DirectionalLight* l);
    static void Remove(DirectionalLight* l);

private:
    template <class T>
    static void AddOnce(std::vector<T*>& list, T* item);
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item);
};
