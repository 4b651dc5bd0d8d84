// The riding camera and the course's solid pieces (start and finish gates, checkpoint arches, hurdles,
// hay blocks): over the autopilot's ride of every level, on a landscape and an upright screen, the
// camera never stands inside a piece nor has one between it and the horse's head.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <sstream>

#include "app/Autopilot.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

// Whether the segment from a to b crosses the triangle (p, q, r).
bool Crosses(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p, const glm::vec3& q,
             const glm::vec3& r) {
    const glm::vec3 d = b - a, e1 = q - p, e2 = r - p;
    const glm::vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-9f) return false;
    const glm::vec3 s = a - p;
    const float u = glm::dot(s, h) / det;
    if (u < 0 || u > 1) return false;
    const glm::vec3 k = glm::cross(s, e1);
    const float v = glm::dot(d, k) / det;
    if (v < 0 || u + v > 1) return false;
    const float t = glm::dot(e2, k) / det;
    return t >= 0 && t <= 1;
}

class CameraClearanceTest : public HeadlessGamePlayTest {
protected:
    struct Piece {
        GameObject* object;
        const ModelData* model;
    };

    // The level's solid pieces: every generated model under it but the coins and the scenery.
    std::vector<Piece> Pieces(GameObject* level) {
        std::vector<Piece> out;
        std::vector<GameObject*> open{level};
        while (!open.empty()) {
            GameObject* o = open.back();
            open.pop_back();
            if (o->name == "Scenery" || o->name == "Coins") continue;
            for (GameObject* c : o->children()) open.push_back(c);
            const MeshRenderer* r = o->GetComponent<MeshRenderer>();
            if (!r || !ModelFile::IsModelName(r->mesh)) continue;
            auto [it, fresh] = models_.try_emplace(r->mesh);
            if (fresh) it->second = ModelFile::Load(Assets::PathOf(r->mesh));
            out.push_back({o, &it->second});
        }
        return out;
    }

    // The piece hit by the segment a-b, or "" when it is clear.
    static std::string Blocking(const std::vector<Piece>& pieces, const glm::vec3& a, const glm::vec3& b) {
        for (const Piece& piece : pieces) {
            if (!piece.object->activeInHierarchy()) continue;
            const glm::mat4& m = piece.object->transform.worldMatrix();
            const auto& v = piece.model->vertices;
            const auto& ix = piece.model->indices;
            // Far pieces first: their origin more than their size plus the segment away.
            const glm::vec3 origin = m * glm::vec4(0, 0, 0, 1);
            const float size = 12 * std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                              glm::length(glm::vec3(m[2]))});
            if (glm::length(a - origin) > size + glm::length(b - a)) continue;
            for (size_t i = 0; i + 2 < ix.size(); i += 3) {
                const glm::vec3 p = m * glm::vec4(v[ix[i]].position, 1),
                                q = m * glm::vec4(v[ix[i + 1]].position, 1),
                                r = m * glm::vec4(v[ix[i + 2]].position, 1);
                if (Crosses(a, b, p, q, r)) return piece.object->parent()->name + "/" + piece.object->name;
            }
        }
        return "";
    }

    std::map<std::string, ModelData> models_;
};

TEST_F(CameraClearanceTest, TheRidingCameraStaysClearOfEveryCoursePieceOnEveryLevelAndScreenShape) {
    // Every way from the eye: the near plane and the room a piece needs not to fill a corner of the view.
    constexpr float kReach = 1.5f;
    const struct { float width, height; } screens[] = {{1280, 720}, {720, 1280}};
    for (int level = 0; level < 8; ++level) {
        for (const auto& screen : screens) {
            SCOPED_TRACE(testing::Message()
                         << "Level" << level << " at " << screen.width << "x" << screen.height);
            Boot(level, 8, 8);
            dynamic_cast<HeadlessBackend&>(Platform::backend()).SetScreenSize({screen.width, screen.height});
            GameObject* course = GamePlayController::Instance()->spawnedLevel();
            ASSERT_NE(course, nullptr);
            const std::vector<Piece> pieces = Pieces(course);
            ASSERT_GE(pieces.size(), 5u) << "the gates, the arches and the hazards";
            std::ostringstream said;
            Autopilot pilot(said);
            int faults = 0;
            for (int frame = 0; frame < 150 / kDt && pilot.levelsFinished() == 0 && faults < 3; ++frame) {
                pilot.RideLoadedLevel();
                Engine::RunFrame();
                if (frame % 3) continue;
                GameObject* eyeObject = Find("mainCamera");
                if (!eyeObject->activeInHierarchy()) continue;  // the finish camera has taken over
                const glm::vec3 eye = ToGlm(eyeObject->transform.worldPosition());
                const glm::vec3 head = ToGlm(Find("Player")->transform.worldPosition() + Vec3{0, 2.0f, 0});
                std::string hit = Blocking(pieces, eye, head);
                for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
                    if (hit.empty()) hit = Blocking(pieces, eye - axis * kReach, eye + axis * kReach);
                if (!hit.empty()) {
                    ADD_FAILURE() << "at " << frame * kDt << " s the camera at (" << eye.x << ", " << eye.y
                                  << ", " << eye.z << ") meets " << hit;
                    ++faults;
                }
            }
            EXPECT_EQ(pilot.levelsFinished(), 1) << said.str();
        }
    }
}

}  // namespace
