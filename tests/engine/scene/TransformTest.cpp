// World placement through the hierarchy: composition, re-parenting, cache invalidation, setters.
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class TransformTest : public EngineTest {
protected:
    // root at (10,0,0) turned 90 degrees to the right, scaled 2; middle 1 m forward of it; leaf 1 m
    // up of the middle.
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("root");
        middle = GameObject::Create("middle", root);
        leaf = GameObject::Create("leaf", middle);
        root->transform.position = {10, 0, 0};
        root->transform.rotation = {0, 90, 0};
        root->transform.scale = {2, 2, 2};
        middle->transform.position = {0, 0, 1};
        leaf->transform.position = {0, 1, 0};
    }
};

}  // namespace

TEST_F(TransformTest, ThreeLevelsComposePositionRotationScaleAndMatrix) {
    // Yaw +90 turns local +Z onto world +X; the root's scale doubles the children's offsets.
    ExpectNear(middle->transform.worldPosition(), {12, 0, 0});
    ExpectNear(leaf->transform.worldPosition(), {12, 2, 0});
    ExpectNear(leaf->transform.worldScale(), {2, 2, 2});
    ExpectNear(leaf->transform.Forward(), {1, 0, 0});
    ExpectNear(leaf->transform.Right(), {0, 0, -1});
    ExpectNear(leaf->transform.Up(), {0, 1, 0});

    glm::vec4 corner = leaf->transform.worldMatrix() * glm::vec4(0, 0, 1, 1);
    ExpectNear(FromGlm(glm::vec3(corner)), {14, 2, 0});
    ExpectNear(leaf->transform.TransformPoint({0, 0, 1}), {14, 2, 0});
    ExpectNear(leaf->transform.InverseTransformPoint({14, 2, 0}), {0, 0, 1});

    // Euler order Z, X, Y: pitch down 90 then yaw 90 points Forward straight down.
    GameObject* tilted = GameObject::Create("tilted");
    tilted->transform.rotation = {90, 90, 0};
    ExpectNear(tilted->transform.Forward(), {0, -1, 0});
    ExpectNear(tilted->transform.Right(), {0, 0, -1});
}

TEST_F(TransformTest, MovingOrTurningAParentInvalidatesEveryDescendant) {
    ExpectNear(leaf->transform.worldPosition(), {12, 2, 0});  // cached now
    auto version = leaf->transform.worldVersion();
    EXPECT_EQ(leaf->transform.worldVersion(), version);  // nothing changed, nothing recomputed

    root->transform.position.z = 5;  // a plain field write, as game code does
    ExpectNear(leaf->transform.worldPosition(), {12, 2, 5});
    EXPECT_NE(leaf->transform.worldVersion(), version);

    root->transform.rotation.y = 0;
    ExpectNear(leaf->transform.worldPosition(), {10, 2, 7});
    ExpectNear(leaf->transform.Forward(), {0, 0, 1});

    middle->transform.scale = {1, 3, 1};
    ExpectNear(leaf->transform.worldPosition(), {10, 6, 7});
}

TEST_F(TransformTest, ReparentingKeepsLocalValuesAndChangesTheWorld) {
    ExpectNear(leaf->transform.worldPosition(), {12, 2, 0});
    leaf->SetParent(nullptr);
    ExpectNear(leaf->transform.worldPosition(), {0, 1, 0});
    EXPECT_EQ(leaf->transform.parent(), nullptr);

    GameObject* other = GameObject::Create("other");
    other->transform.position = {0, 0, -3};
    leaf->SetParent(other);
    EXPECT_EQ(leaf->transform.parent(), &other->transform);
    ExpectNear(leaf->transform.worldPosition(), {0, 1, -3});

    // Back under the old chain, the old chain's later changes show too.
    leaf->SetParent(middle);
    root->transform.position = {0, 0, 0};
    ExpectNear(leaf->transform.worldPosition(), {2, 2, 0});
}

TEST_F(TransformTest, WorldSettersSolveForTheLocalValues) {
    leaf->transform.SetWorldPosition({0, 0, 0});
    ExpectNear(leaf->transform.worldPosition(), {0, 0, 0});
    // The world origin is 10 m behind the turned root: z = -5 in its space at scale 2, less middle's 1.
    ExpectNear(leaf->transform.position, {0, 0, -6});

    glm::quat facingBack = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    leaf->transform.SetWorldRotation(facingBack);
    ExpectNear(leaf->transform.Forward(), {0, 0, -1});
    EXPECT_NEAR(std::abs(glm::dot(leaf->transform.worldRotation(), facingBack)), 1.0f, 1e-5f);
    ExpectNear(leaf->transform.rotation, {0, 90, 0}, 1e-3f);  // relative to the root's +90

    // The local quaternion and the Euler field agree both ways.
    middle->transform.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    ExpectNear(middle->transform.rotation, {30, 0, 0}, 1e-3f);
    middle->transform.rotation = {0, 0, 45};
    glm::quat q = middle->transform.localRotation();
    EXPECT_NEAR(std::abs(glm::dot(q, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)))), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ACopyIsDetachedAndAssignmentKeepsTheOwner) {
    Transform copy = leaf->transform;
    EXPECT_EQ(copy.gameObject(), nullptr);
    ExpectNear(copy.worldPosition(), {0, 1, 0});

    Transform placed;
    placed.position = {1, 2, 3};
    leaf->transform = placed;
    EXPECT_EQ(leaf->transform.gameObject(), leaf);
    ExpectNear(leaf->transform.worldPosition(), {18, 4, -2});
}
