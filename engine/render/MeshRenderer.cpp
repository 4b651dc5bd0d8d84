#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

bool MeshRenderer::IsBuiltInMesh(const std::string& name) {
    return name == "box" || name == "plane" || name == "cylinder" || name == "sphere" || name == "cone";
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(this);
}

void MeshRenderer::OnDestroy() {
    RenderRegistry::Remove(this);
}

void MeshRenderer::Register(ClassBinder<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh);
    c.Field("material", &MeshRenderer::material);
}
