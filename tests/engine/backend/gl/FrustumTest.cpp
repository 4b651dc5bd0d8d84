// The view's planes turn away what lies outside it, and never what lies inside.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/gl/Frustum.h"

TEST(FrustumTest, BoxesAndSpheresOutsideTheViewAreTurnedAwayThoseInsideOrAcrossItKept) {
    // The scenes' left-handed world: an eye at the origin looking down +z, 60 degrees high, 16:9,
    // seeing from 0.5 to 100 metres.
    glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    Frustum frustum(glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.5f, 100.0f) * view);
    struct Case {
        const char* what;
        glm::vec3 centre;
        float half;  // of the box's sides, the sphere's radius
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 20}, 1, true},
        {"behind the eye", {0, 0, -20}, 1, false},
        {"far to the right", {60, 0, 20}, 1, false},
        {"high above", {0, 40, 20}, 1, false},
        {"beyond the far plane", {0, 0, 130}, 1, false},
        {"across the far plane", {0, 0, 100.5f}, 1, true},
        {"across the left side", {-12, 0, 20}, 1.5f, true},  // centre just outside, its edge inside
        {"around the eye", {0, 0, 0}, 5, true},
    };
    for (const Case& c : cases) {
        glm::vec3 h(c.half);
        EXPECT_EQ(frustum.SeesBox(c.centre - h, c.centre + h), c.seen) << "box " << c.what;
        EXPECT_EQ(frustum.SeesSphere(c.centre, c.half), c.seen) << "sphere " << c.what;
    }
    Frustum everything;
    EXPECT_TRUE(everything.SeesBox(glm::vec3(-1e6f), glm::vec3(-1e6f + 1))) << "an unset frustum sees all";
}
