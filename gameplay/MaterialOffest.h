#pragma once
// Scrolls the main texture of its renderer's own material sideways, without wrapping.

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class MaterialOffest : public Component {
public:
    float offSetValue = 0.5f;  // texture widths a second

    void Start() override;
    void Update() override;

    static void Register(ClassBinder<MaterialOffest>& c);

private:
    // The renderer whose material this scrolls; each renderer holds its own copy of its material,
    // so the change shows on this object only.
    Handle<MeshRenderer> mat;
};
