/*
 * Picks which enabled camera is drawn and fits its vertical angle to the window's shape. Selection
 * rereads the registry's list on each call, so enabling, retagging or changing depth takes effect
 * at the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : RenderRegistry::cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        bool tagged = c->gameObject()->CompareTag("MainCamera");
        // A tag beats any depth, and depth decides only between equals. On a full tie the camera
        // met first stays.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

void Camera::Register(ClassBinder<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("fitAspect", &Camera::fitAspect);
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

float Camera::VerticalFieldOfView(float aspect) const {
    const float authored = std::clamp(fieldOfView, 1.0f, 179.0f);
    // Written as !(x > 0) so that NaN also returns the authored angle. With 60 degrees and 16:9, a
    // square window gets about 91.5.
    if (!(aspect > 0) || !(fitAspect > 0) || aspect >= fitAspect) return authored;
    // Same horizontal half-width as at fitAspect: tan(v'/2) * aspect = tan(v/2) * fitAspect.
    const float half = std::atan(std::tan(glm::radians(authored) / 2) * fitAspect / aspect);
    return std::clamp(glm::degrees(2 * half), 1.0f, 179.0f);
}
