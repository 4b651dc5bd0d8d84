#pragma once
// What a view can see: the six planes of a view-projection matrix (clip space x, y and z in -w..w),
// for turning away boxes and spheres before they are drawn. A test errs on the side of "visible": a
// box that only nears a corner of the view may pass, a box in view never fails.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Frustum {
public:
    Frustum() = default;  // sees everything
    explicit Frustum(const glm::mat4& viewProjection);

    bool SeesBox(const glm::vec3& lo, const glm::vec3& hi) const;  // an axis-aligned box
    bool SeesSphere(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
    bool everything_ = true;
};
