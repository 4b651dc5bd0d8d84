/*
 * Keeps flat lists of the enabled render components, each of which stores its own index in its
 * list. That index makes removal constant-time and shows whether the component is listed, so only
 * AddOnce and SwapRemove may change it.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/base/ServiceSlot.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

namespace {
struct RenderState {
    std::vector<MeshRenderer*> meshes;
    std::vector<Camera*> cameras;
    std::vector<DirectionalLight*> lights;
};
RenderState& RenderSlot() {
    return ServiceSlot<RenderState>::Get();
}

}  // namespace

template <class T>
void RenderRegistry::AddOnce(std::vector<T*>& list, T* item) {
    // A slot of 0 or more means already listed, so adding twice leaves one entry.
    if (item->renderSlot_ >= 0) return;
    item->renderSlot_ = static_cast<int>(list.size());
    list.push_back(item);
}

// Swap with the last entry: O(1), and the moved entry learns its new slot.
template <class T>
void RenderRegistry::SwapRemove(std::vector<T*>& list, T* item) {
    int slot = item->renderSlot_;
    if (slot < 0) return;
    // Removing A from [A, B, C] gives [C, B], with C now at slot 0.
    list[slot] = list.back();
    list[slot]->renderSlot_ = slot;
    list.pop_back();
    // Has to come last: when the item is itself the last entry, the line that updates the moved
    // entry writes to this same item.
    item->renderSlot_ = -1;
}

std::unique_ptr<ServiceOwner> RenderRegistry::MakeState() {
    return ServiceSlot<RenderState>::Make();
}

const std::vector<MeshRenderer*>& RenderRegistry::meshRenderers() {
    return RenderSlot().meshes;
}
const std::vector<Camera*>& RenderRegistry::cameras() {
    return RenderSlot().cameras;
}
const std::vector<DirectionalLight*>& RenderRegistry::lights() {
    return RenderSlot().lights;
}

void RenderRegistry::Add(MeshRenderer* m) {
    AddOnce(RenderSlot().meshes, m);
}
void RenderRegistry::Remove(MeshRenderer* m) {
    SwapRemove(RenderSlot().meshes, m);
}
void RenderRegistry::Add(Camera* c) {
    AddOnce(RenderSlot().cameras, c);
}
void RenderRegistry::Remove(Camera* c) {
    SwapRemove(RenderSlot().cameras, c);
}
void RenderRegistry::Add(DirectionalLight* l) {
    AddOnce(RenderSlot().lights, l);
}
void RenderRegistry::Remove(DirectionalLight* l) {
    SwapRemove(RenderSlot().lights, l);
}
