/*
 * Takes the light's direction from its object's transform on each call, so turning the object
 * turns the light with nothing cached.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

Vec3 DirectionalLight::direction() const {
    return transform().Forward();
}

void DirectionalLight::Register(ClassBinder<DirectionalLight>& c) {
    c.Field("color", &DirectionalLight::color);
    c.Field("intensity", &DirectionalLight::intensity);
    c.Field("ambient", &DirectionalLight::ambient);
}
