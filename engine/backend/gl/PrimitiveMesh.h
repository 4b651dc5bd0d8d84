#pragma once
// The built-in shapes a MeshRenderer names, unit sized and centred on the origin. Few segments on
// purpose: the game's look is low-poly, the facets are part of it. Counter-clockwise front faces in
// a right-handed frame (the world renderer flips the winding for the scenes' left-handed world).

#include <optional>
#include <string_view>

#include "engine/backend/gl/MeshData.h"

class PrimitiveMesh {
public:
    static MeshData Box();                                     // 1 x 1 x 1
    static MeshData Plane();                                   // 1 x 1 in x/z, facing +y
    static MeshData Cylinder(int segments = 14);               // radius 0.5, height 1, capped
    static MeshData Sphere(int segments = 14, int rings = 9);  // diameter 1
    static MeshData Cone(int segments = 14);                   // base radius 0.5 at y = -0.5, apex at y = 0.5

    // The shape named "box", "plane", "cylinder", "sphere" or "cone"; nothing for other names.
    static std::optional<MeshData> Named(std::string_view name);
};
