#include "engine/backend/gl/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

Frustum::Frustum(const glm::mat4& viewProjection) : everything_(false) {
    // Each side is where a clip coordinate meets w: row 3 plus or minus rows 0, 1 and 2.
    glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = rows[3] + rows[axis];
        planes_[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::SeesBox(const glm::vec3& lo, const glm::vec3& hi) const {
    if (everything_) return true;
    for (const glm::vec4& p : planes_) {
        // The box's corner furthest along the plane's normal: if even that is outside, all are.
        glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::SeesSphere(const glm::vec3& centre, float radius) const {
    if (everything_) return true;
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}
