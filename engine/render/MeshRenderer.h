#pragma once
// Draws a mesh at its object's world transform. `mesh` is a built-in shape ("box", "plane",
// "cylinder", "sphere", "cone"; unit sized: box and plane 1 x 1 (plane in XZ, facing +Y), cylinder
// and cone 1 wide and 1 high, sphere 1 across, all centred on the origin) or a mesh file of ours
// under assets/meshes/ ("meshes/horse.mesh.json"). Data only: the window draws it, headless ignores it.

#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"

class MeshRenderer : public JoinedWhileEnabled<MeshRenderer, RenderRegistry> {
public:
    std::string mesh = "box";
    Material material;
    bool castShadows = true;  // into the sun's shadow map; the ground and the track do not

    static bool IsBuiltInMesh(const std::string& name);

    static void Register(ClassBinder<MeshRenderer>& c);

private:
    friend class RenderRegistry;
    int renderSlot_ = -1;  // index in the registry's list, -1 when not listed
};
