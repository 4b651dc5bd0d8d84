/*
 * Adds speed times frame time to the texture's x offset, using a renderer handle looked up once in
 * Start; with no renderer, Update does nothing.
 */
#include "gameplay/MaterialOffest.h"

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void MaterialOffest::Register(ClassBinder<MaterialOffest>& c) {
    c.Field("offSetValue", &MaterialOffest::offSetValue);
}

void MaterialOffest::Start() {
    mat = Handle<MeshRenderer>(GetComponent<MeshRenderer>());
}

void MaterialOffest::Update() {
    if (MeshRenderer* r = mat.Get()) r->material.textureOffset.x += offSetValue * Time::deltaTime;
}
