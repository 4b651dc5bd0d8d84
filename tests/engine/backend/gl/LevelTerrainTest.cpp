// The levels' terrain as the renderer reads it: flat at the track's level wherever the course's
// bounds let the rider go (riding and colliders stay on y = 0), hills beyond, land out to the
// horizon, and each file what its level's seed makes (the generator, run again, agrees with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/gl/MeshFile.h"
#include "engine/io/File.h"
#include "engine/platform/Assets.h"

namespace {

struct Course {
    std::vector<glm::vec2> path;  // the bounds' centre line, x and z
    float halfWidth = 0;
    std::string terrain;  // the ground's mesh
    glm::vec3 groundAt{0};
};

Course ReadCourse(int level) {
    auto doc = nlohmann::json::parse(
        File::ReadAllText(Assets::PathOf("templates/Level" + std::to_string(level) + ".json")));
    Course c;
    for (const auto& o : doc["objects"]) {
        for (const auto& comp : o.value("components", nlohmann::json::array())) {
            if (comp["type"] == "CourseBounds") {
                for (const auto& p : comp["fields"]["path"])
                    c.path.push_back({p[0].get<float>(), p[2].get<float>()});
                c.halfWidth = comp["fields"]["halfWidth"].get<float>();
            }
            if (o["name"] == "Ground" && comp["type"] == "MeshRenderer") {
                c.terrain = comp["fields"]["mesh"].get<std::string>();
                const auto& pos = o["transform"]["position"];
                c.groundAt = {pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
            }
        }
    }
    return c;
}

float DistanceToPath(glm::vec2 p, const std::vector<glm::vec2>& path) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec2 a = path[i], d = path[i + 1] - a;
        float t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - a - t * d));
    }
    return best;
}

class LevelTerrainTest : public testing::TestWithParam<int> {};

TEST_P(LevelTerrainTest, IsFlatWhereTheRiderMayGoAndRisesIntoHillsBeyond) {
    const Course course = ReadCourse(GetParam());
    ASSERT_GT(course.path.size(), 2u);
    ASSERT_GT(course.halfWidth, 0);
    ASSERT_FALSE(course.terrain.empty()) << "the ground is a terrain mesh";
    EXPECT_LT(course.groundAt.y, 0) << "the terrain lies just under the track's boxes";
    EXPECT_GT(course.groundAt.y, -0.1f);
    const MeshData mesh = MeshFile::Load(Assets::PathOf(course.terrain));

    // Any triangle reaching into the band is level: a rider anywhere in it is on flat ground.
    int inBand = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3* v[3];
        bool touches = false;
        for (int k = 0; k < 3; ++k) {
            v[k] = &mesh.vertices[mesh.indices[i + k]].position;
            touches |= DistanceToPath({v[k]->x, v[k]->z}, course.path) <= course.halfWidth;
        }
        if (!touches) continue;
        ++inBand;
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(v[k]->y, 0) << "a vertex of a triangle in the course's band at (" << v[k]->x << ", "
                                  << v[k]->z << ") is raised";
    }
    EXPECT_GT(inBand, 50) << "the terrain lies under the course";

    float highest = 0, farthest = 0;
    for (const MeshVertex& v : mesh.vertices) {
        highest = std::max(highest, v.position.y);
        farthest = std::max(farthest, DistanceToPath({v.position.x, v.position.z}, course.path));
        ASSERT_GE(v.position.y, 0) << "no hollow the track would float over";
    }
    EXPECT_GT(highest, 8) << "hills towards the horizon";
    EXPECT_GT(farthest, 400) << "land out to the fog";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTerrainTest, testing::Range(0, 8));

TEST(LevelTerrainFilesTest, AreWhatEachLevelsSeedMakes) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command = "python3 '" GALLOP_SOURCE_DIR "/scripts/make_gameplay_scenes.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the generator makes other terrain from the same seeds";
}

}  // namespace
