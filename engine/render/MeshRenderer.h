#pragma once
// Draws a mesh at its object's world transform. `mesh` is a built-in shape ("box", "plane",
// "cylinder", "sphere", "cone"; unit sized: box and plane 1 x 1 (plane in XZ, facing +Y), cylinder
// and cone 1 wide and 1 high, sphere 1 across, all centred on the origin) or a mesh file of ours
// under assets/meshes/ ("meshes/horse.mesh.json"). Data only: the window draws it, headless ignores it.

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Material material;

    static bool IsBuiltInMesh(const std::string& name);

    void OnEnable() override;  // joins the render registry
    void OnDisable() override;
    void OnDestroy() override;  // also leaves it (a scene torn down mid-frame skips OnDisable)  // leaves it

    static void Register(ClassBinder<MeshRenderer>& c);

private:
    friend class RenderRegistry;
    int renderSlot_ = -1;  // index in the registry's list, -1 when not listed
};
