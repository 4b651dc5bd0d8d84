// The coins along the course as a rider sees them: round coins of a hand's size that keep their
// shape while they spin.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"

namespace {

TEST_F(GamePlayTest, ASpinningCoinStaysARoundCoinAboutHalfAMetreAcrossAtEveryTurn) {
    Boot(0);
    GameObject* coins = Find("Level0/Coins");
    ASSERT_NE(coins, nullptr);
    ASSERT_FALSE(coins->children().empty());
    GameObject* drawn = coins->children().front()->children().at(0);
    const MeshRenderer* renderer = drawn->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const ModelData model = ModelFile::Load(Assets::PathOf(renderer->mesh));
    float across = 0;  // the model's own width, metres
    for (const ModelVertex& a : model.vertices) across = std::max(across, 2 * std::abs(a.position.x));

    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(testing::Message() << "after " << turn * 0.1 << " s");
        const glm::mat4& m = drawn->transform.worldMatrix();
        const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
        // A turn and one scale: the axes stay square to each other and as long as each other, or
        // the disc shears into a spindle as it spins.
        EXPECT_NEAR(glm::dot(glm::normalize(x), glm::normalize(y)), 0, 1e-3);
        EXPECT_NEAR(glm::dot(glm::normalize(x), glm::normalize(z)), 0, 1e-3);
        EXPECT_NEAR(glm::dot(glm::normalize(y), glm::normalize(z)), 0, 1e-3);
        EXPECT_NEAR(glm::length(x), glm::length(y), 1e-3);
        EXPECT_NEAR(glm::length(x), glm::length(z), 1e-3);
        const float shown = across * glm::length(x);
        EXPECT_GT(shown, 0.35f) << "too small to see from the saddle";
        EXPECT_LT(shown, 0.55f) << "a shield, not a coin";
        Seconds(0.1);
    }
}

}  // namespace
