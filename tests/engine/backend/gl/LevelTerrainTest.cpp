// The levels' terrain as the renderer reads it: flat at the track's level wherever the course's
// bounds let the rider go (riding and colliders stay on y = 0), hills beyond, land out to the
// horizon, and each file what its level's seed makes (the generator, run again, agrees with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/gl/MeshFile.h"
#include "engine/io/File.h"
#include "engine/platform/Assets.h"
#include "engine/render/ModelFile.h"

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

// The level's objects as the template lists them, with their parents, for the dressing tests below.
struct Placed {
    std::string name, parent, mesh;
    glm::vec3 position{0}, rotation{0}, scale{1};
};

std::map<std::string, Placed> ReadObjects(int level) {
    auto doc = nlohmann::json::parse(
        File::ReadAllText(Assets::PathOf("templates/Level" + std::to_string(level) + ".json")));
    std::map<std::string, Placed> out;
    auto vec = [](const nlohmann::json& t, const char* key, glm::vec3 fallback) {
        if (!t.contains(key)) return fallback;
        return glm::vec3{t[key][0].get<float>(), t[key][1].get<float>(), t[key][2].get<float>()};
    };
    for (const auto& o : doc["objects"]) {
        Placed p;
        p.name = o["name"];
        p.parent = o.value("parent", "");
        const auto t = o.value("transform", nlohmann::json::object());
        p.position = vec(t, "position", glm::vec3{0});
        p.rotation = vec(t, "rotation", glm::vec3{0});
        p.scale = vec(t, "scale", glm::vec3{1});
        for (const auto& comp : o.value("components", nlohmann::json::array()))
            if (comp["type"] == "MeshRenderer") p.mesh = comp["fields"]["mesh"];
        out[o["id"]] = p;
    }
    return out;
}

// The terrain's surface at (x, z) as drawn: each cell cut into the triangles (0,0) (0,1) (1,0) and
// (1,0) (0,1) (1,1), as MeshFile builds them.
class Ground {
public:
    Ground(const std::string& terrain, float offsetY) : offsetY_(offsetY) {
        auto f = nlohmann::json::parse(File::ReadAllText(Assets::PathOf(terrain)))["heightfield"];
        x0_ = f["origin"][0], z0_ = f["origin"][1], cell_ = f["cell"], columns_ = f["columns"],
        rows_ = f["rows"];
        heights_ = f["heights"].get<std::vector<float>>();
    }
    float At(float x, float z) const {
        const float u = (x - x0_) / cell_, v = (z - z0_) / cell_;
        const int i = std::clamp(static_cast<int>(std::floor(u)), 0, columns_ - 2);
        const int j = std::clamp(static_cast<int>(std::floor(v)), 0, rows_ - 2);
        const float fx = std::clamp(u - i, 0.0f, 1.0f), fz = std::clamp(v - j, 0.0f, 1.0f);
        auto h = [&](int di, int dj) { return heights_[static_cast<size_t>((j + dj) * columns_ + i + di)]; };
        const float y = fx + fz <= 1
                            ? h(0, 0) + fx * (h(1, 0) - h(0, 0)) + fz * (h(0, 1) - h(0, 0))
                            : h(1, 1) + (1 - fx) * (h(0, 1) - h(1, 1)) + (1 - fz) * (h(1, 0) - h(1, 1));
        return y + offsetY_;
    }

private:
    float x0_ = 0, z0_ = 0, cell_ = 1, offsetY_ = 0;
    int columns_ = 2, rows_ = 2;
    std::vector<float> heights_;
};

bool Inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 o, glm::vec2 d, glm::vec2 q) {
        return (d.x - o.x) * (q.y - o.y) - (d.y - o.y) * (q.x - o.x);
    };
    const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The track's surface, whatever it is drawn with, covers the middle of the course once everywhere:
// no gap opens on the outside of a bend and no two pieces overlap (jagged joins, flicker) on its inside.
TEST_P(LevelTerrainTest, TheTrackIsOneUnbrokenSurfaceThroughEveryBend) {
    const Course course = ReadCourse(GetParam());
    const auto objects = ReadObjects(GetParam());
    std::vector<std::array<glm::vec2, 3>> triangles;
    for (const auto& [id, o] : objects) {
        if (o.mesh.empty() || o.parent.empty() || objects.at(o.parent).name != "Track") continue;
        if (o.mesh == "box") {  // a flat box turned to its heading
            const float yaw = glm::radians(o.rotation.y);
            const glm::vec2 along{std::sin(yaw), std::cos(yaw)}, right{along.y, -along.x};
            const glm::vec2 mid{o.position.x, o.position.z};
            glm::vec2 q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = mid + right * (o.scale.x / 2 * (k & 1 ? 1.0f : -1.0f)) +
                       along * (o.scale.z / 2 * (k & 2 ? 1.0f : -1.0f));
            triangles.push_back({q[0], q[1], q[2]});
            triangles.push_back({q[1], q[3], q[2]});
            continue;
        }
        const MeshData m = MeshFile::Load(Assets::PathOf(o.mesh));
        for (const MeshVertex& v : m.vertices)
            ASSERT_NEAR(v.position.y, 0.02f, 1e-4f) << "the track lies level";
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            std::array<glm::vec2, 3> t;
            for (int k = 0; k < 3; ++k)
                t[k] = {m.vertices[m.indices[i + k]].position.x, m.vertices[m.indices[i + k]].position.z};
            triangles.push_back(t);
        }
    }
    ASSERT_FALSE(triangles.empty()) << "no track surface";
    int sampled = 0;
    // Along the chords of the bounds' line, two metres either side of it (a chord cuts a bend's inside
    // by under a metre).
    for (size_t i = 0; i + 1 < course.path.size(); ++i) {
        const glm::vec2 a = course.path[i], d = course.path[i + 1] - a;
        const float length = glm::length(d);
        const glm::vec2 right = glm::vec2{d.y, -d.x} / length;
        // Off the half metres, so no sample lies on an edge two triangles share.
        for (float s = 0.137f; s < length; s += 0.5f)
            for (float side = -1.963f; side <= 2; side += 0.5f) {
                const glm::vec2 p = a + d * (s / length) + right * side;
                int covered = 0;
                for (const auto& t : triangles) covered += Inside(p, t[0], t[1], t[2]) ? 1 : 0;
                ++sampled;
                ASSERT_GE(covered, 1) << "a gap in the track at (" << p.x << ", " << p.y << ")";
                ASSERT_LE(covered, 1) << "track pieces overlap at (" << p.x << ", " << p.y << ")";
            }
    }
    EXPECT_GT(sampled, 1000);
}

// Trees, bushes, rocks and fences stand on the terrain: nothing of them near their foot lies under
// the ground beside them, even where the land rises at the edge of the flat band, and their foot
// reaches down into it, so nothing floats on the low side of a slope either.
TEST_P(LevelTerrainTest, SceneryStandsOnTheGroundUnderItsWholeFootprint) {
    const Course course = ReadCourse(GetParam());
    const Ground ground(course.terrain, course.groundAt.y);
    const auto objects = ReadObjects(GetParam());
    std::map<std::string, ModelData> models;
    int checked = 0, onRelief = 0;
    for (const auto& [id, o] : objects) {
        if (o.mesh.empty() || o.parent.empty() || objects.at(o.parent).name != "Scenery") continue;
        if (!models.count(o.mesh)) models[o.mesh] = ModelFile::Load(Assets::PathOf(o.mesh));
        const ModelData& model = models[o.mesh];
        const float yaw = glm::radians(o.rotation.y), c = std::cos(yaw), s = std::sin(yaw);
        float lowest = 1e9f;
        for (const ModelVertex& v : model.vertices) {
            const glm::vec3 p = v.position * o.scale;
            const glm::vec3 w = o.position + glm::vec3{p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
            lowest = std::min(lowest, w.y);
            if (v.position.y < 0 || v.position.y > 0.3f) continue;  // its foot's ring, above the origin
            ASSERT_GE(w.y, ground.At(w.x, w.z) - 0.01f)
                << o.name << " at (" << o.position.x << ", " << o.position.z << ") sinks into the ground by "
                << ground.At(w.x, w.z) - w.y << " m";
        }
        EXPECT_LE(lowest, ground.At(o.position.x, o.position.z) + 0.001f)
            << o.name << " at (" << o.position.x << ", " << o.position.z << ") floats";
        onRelief += ground.At(o.position.x, o.position.z) > course.groundAt.y + 0.05f ? 1 : 0;
        ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(onRelief, 2) << "some of it stands where the land rises";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTerrainTest, testing::Range(0, 8));

TEST(LevelTerrainFilesTest, AreWhatEachLevelsSeedMakes) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command = "python3 '" GALLOP_SOURCE_DIR "/scripts/make_gameplay_scenes.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the generator makes other terrain from the same seeds";
}

}  // namespace
