/*
 * Tells built-in shape names from other mesh names by exact, case-sensitive match, and binds the
 * fields that scene files can set.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Registry.h"

bool MeshRenderer::IsBuiltInMesh(const std::string& name) {
    return name == "box" || name == "plane" || name == "cylinder" || name == "sphere" || name == "cone";
}

void MeshRenderer::Register(ClassBinder<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh);
    c.Field("material", &MeshRenderer::material);
    c.Field("castShadows", &MeshRenderer::castShadows);
}
