#include "engine/render/Camera.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : RenderRegistry::cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        bool tagged = c->gameObject()->CompareTag("MainCamera");
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

void Camera::OnEnable() {
    RenderRegistry::Add(this);
}

void Camera::OnDisable() {
    RenderRegistry::Remove(this);
}

void Camera::OnDestroy() {
    RenderRegistry::Remove(this);
}

void Camera::Register(ClassBinder<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearClip", &Camera::nearClip);
    c.Field("farClip", &Camera::farClip);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Field("skyColor", &Camera::skyColor);
    c.Field("fog", &Camera::fog);
    c.Field("fogColor", &Camera::fogColor);
    c.Field("fogStart", &Camera::fogStart);
    c.Field("fogEnd", &Camera::fogEnd);
    c.Field("depth", &Camera::depth);
}
