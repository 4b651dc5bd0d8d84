// Reading glTF models: a small skinned model written here read value for value, broken files refused
// with the file named, the generated horses and props as the game needs them, and the skinning maths
// (a joint's turn moves its own vertices and nothing else).
#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/platform/Assets.h"
#include "engine/render/ModelFile.h"
#include "engine/render/SkinPose.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

using ::testing::HasSubstr;

namespace {

// A binary glTF: the JSON chunk and the binary chunk, each padded to four bytes.
void WriteGlb(const std::string& path, std::string json, std::string bin) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::ofstream f(path, std::ios::binary);
    size_t binChunk = bin.empty() ? 0 : 8 + bin.size();
    f << "glTF" << u32(2) << u32(static_cast<uint32_t>(12 + 8 + json.size() + binChunk));
    f << u32(static_cast<uint32_t>(json.size())) << "JSON" << json;
    if (!bin.empty()) f << u32(static_cast<uint32_t>(bin.size())) << "BIN" << '\0' << bin;
}

template <class T>
std::string Bytes(std::initializer_list<T> values) {
    std::string out(values.size() * sizeof(T), '\0');
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// One triangle on a two-joint skin (Hip, its child Knee one metre up): vertex 0 on the hip, 1 on the
// knee, 2 half and half (weights given as 2 and 2). `joint2` is vertex 2's second joint.
void WriteTriangle(const std::string& path, uint8_t joint2 = 1) {
    std::string bin = Bytes<float>({0, 0, 0, 1, 0, 0, 0, 2, 0});           // 0: positions, 36
    bin += Bytes<float>({1, 0, 0, 1, 0, 1, 0, 1, 0.5f, 0.5f, 0.5f, 1});    // 36: colours, 48
    bin += Bytes<uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 0, joint2, 0, 0});      // 84: joints, 12
    bin += Bytes<float>({1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0});             // 96: weights, 48
    bin += Bytes<uint16_t>({0, 1, 2, 0});                                  // 144: indices, 6 + 2
    bin += Bytes<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  // 152: inverse binds
                         1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
    std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,2]}],
      "nodes":[{"name":"Hip","children":[1]},{"name":"Knee","translation":[0,1,0]},{"name":"Leg","mesh":0,"skin":0}],
      "skins":[{"joints":[0,1],"inverseBindMatrices":5}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0,"COLOR_0":1,"JOINTS_0":2,"WEIGHTS_0":3},"indices":4}]}],
      "buffers":[{"byteLength":280}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":48},
        {"buffer":0,"byteOffset":84,"byteLength":12},{"buffer":0,"byteOffset":96,"byteLength":48},
        {"buffer":0,"byteOffset":144,"byteLength":6},{"buffer":0,"byteOffset":152,"byteLength":128}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,2,0]},
        {"bufferView":1,"componentType":5126,"count":3,"type":"VEC4"},
        {"bufferView":2,"componentType":5121,"count":3,"type":"VEC4"},
        {"bufferView":3,"componentType":5126,"count":3,"type":"VEC4"},
        {"bufferView":4,"componentType":5123,"count":3,"type":"SCALAR"},
        {"bufferView":5,"componentType":5126,"count":2,"type":"MAT4"}]})";
    WriteGlb(path, json, bin);
}

TEST(ModelFileTest, ReadsASmallSkinnedModelValueForValue) {
    TempDir dir;
    WriteTriangle(dir / "leg.glb");
    ModelData m = ModelFile::Load(dir / "leg.glb");

    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(m.joints.size(), 2u);
    EXPECT_EQ(m.joints[0].name, "Hip");
    EXPECT_EQ(m.joints[0].parent, -1);
    EXPECT_EQ(m.joints[1].name, "Knee");
    EXPECT_EQ(m.joints[1].parent, 0);
    EXPECT_EQ(m.joints[1].restTranslation, glm::vec3(0, 1, 0));
    EXPECT_EQ(m.joints[1].inverseBind, glm::translate(glm::mat4(1), glm::vec3(0, -1, 0)));
    EXPECT_EQ(m.vertices[1].position, glm::vec3(1, 0, 0));
    EXPECT_EQ(m.vertices[2].color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.vertices[1].joints[0], 1);
    EXPECT_EQ(m.vertices[2].weights, glm::vec4(0.5f, 0.5f, 0, 0)) << "weights are normalised";
    EXPECT_NEAR(m.vertices[0].normal.z, 1, 1e-5) << "a model without normals gets its faces'";
}

TEST(ModelFileTest, ABrokenModelIsRefusedNamingTheFileAndTheFault) {
    TempDir dir;
    struct Case {
        const char* file;
        std::function<void(const std::string&)> write;
        const char* fault;
    } cases[] = {
        {"missing.glb", [](const std::string&) {}, "not a glTF model"},
        {"garbage.glb", [](const std::string& p) { std::ofstream(p) << "not a model at all"; },
         "not a glTF model"},
        {"wild_joint.glb", [](const std::string& p) { WriteTriangle(p, 5); },
         "names joint 5 of a skin with 2"},
        {"empty.glb",
         [](const std::string& p) {
             WriteGlb(p, R"({"asset":{"version":"2.0"},"nodes":[{"name":"A"}]})", "");
         },
         "holds no mesh"},
    };
    for (const Case& c : cases) {
        std::string path = dir / c.file;
        c.write(path);
        try {
            ModelFile::Load(path);
            ADD_FAILURE() << c.file << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(path)) << c.file;
            EXPECT_THAT(e.what(), HasSubstr(c.fault)) << c.file;
        }
    }
}

TEST(ModelFileTest, TheGeneratedHorsesAreSkinnedOnTheGaitsSkeletonAndThePropsAreRigid) {
    for (int i = 0; i < 3; ++i) {
        std::string file = "models/Horse" + std::to_string(i) + ".glb";
        ModelData m = ModelFile::Load(Assets::PathOf(file));
        ASSERT_TRUE(m.skinned()) << file;
        EXPECT_EQ(m.joints.size(), 31u) << file;
        for (const char* joint : {"Root", "Body", "Neck", "Head", "EarL", "Tail1", "LegFLUpper", "LegBRHoof",
                                  "RiderTorso", "RiderArmLLower"})
            EXPECT_GE(m.JointIndex(joint), 0) << file << " lacks " << joint;
        EXPECT_EQ(m.joints[m.JointIndex("Body")].parent, m.JointIndex("Root")) << file;
        for (const ModelVertex& v : m.vertices)
            ASSERT_NEAR(v.weights.x + v.weights.y + v.weights.z + v.weights.w, 1, 1e-4) << file;
        for (uint32_t index : m.indices) ASSERT_LT(index, m.vertices.size()) << file;
    }
    ModelData hurdle = ModelFile::Load(Assets::PathOf("models/Hurdle.glb"));
    EXPECT_FALSE(hurdle.skinned());
    bool red = false, white = false;
    for (const ModelVertex& v : hurdle.vertices) {
        red |= v.color.r > 0.7f && v.color.g < 0.3f;
        white |= v.color.r > 0.9f && v.color.g > 0.9f && v.color.b > 0.9f;
    }
    EXPECT_TRUE(red && white) << "a hurdle's poles are striped red and white";
}

// A horse's build: the height at the withers (the top of the back over the forelegs) about the
// length of its body from chest to buttock, read from the body's own vertices.
TEST(ModelFileTest, EachHorseIsAboutAsTallAtTheWithersAsItIsLong) {
    for (int i = 0; i < 3; ++i) {
        std::string file = "models/Horse" + std::to_string(i) + ".glb";
        ModelData m = ModelFile::Load(Assets::PathOf(file));
        const int body = m.JointIndex("Body");
        float back = 1e9f, front = -1e9f;
        for (const ModelVertex& v : m.vertices)
            if (v.joints[0] == body && v.weights[0] > 0.99f)
                back = std::min(back, v.position.z), front = std::max(front, v.position.z);
        const float length = front - back;
        // The withers: the body's highest point over its front third.
        float withers = 0;
        for (const ModelVertex& v : m.vertices)
            if (v.joints[0] == body && v.weights[0] > 0.99f && v.position.z > front - length / 3)
                withers = std::max(withers, v.position.y);
        EXPECT_GT(length, 1.0f) << file;
        EXPECT_NEAR(withers / length, 1.0f, 0.2f)
            << file << ": withers " << withers << " m, body " << length << " m";
    }
}

class SkinPoseTest : public EngineTest {};

// The skeleton as a scene writes it: objects named after the joints under the mesh's object.
GameObject* BuildSkeleton(const ModelData& m, GameObject* root) {
    std::vector<GameObject*> made;
    for (const ModelJoint& j : m.joints) {
        GameObject* o = GameObject::Create(j.name, j.parent >= 0 ? made[j.parent] : root);
        o->transform.position = {j.restTranslation.x, j.restTranslation.y, j.restTranslation.z};
        made.push_back(o);
    }
    return root;
}

TEST_F(SkinPoseTest, AJointsTurnMovesOnlyTheVerticesItCarries) {
    ModelData m = ModelFile::Load(Assets::PathOf("models/Horse0.glb"));
    GameObject* horse = GameObject::Create("Horse0");
    horse->transform.position = {5, 0.5f, -3};  // placed and turned: the pose is in the mesh's own space
    horse->transform.rotation = {0, 40, 0};
    BuildSkeleton(m, horse);
    SkinPose pose;
    pose.Bind(horse, m);

    auto moved = [&](const ModelVertex& v) {
        return glm::length(SkinPose::Deform(v, pose.matrices()) - v.position);
    };
    pose.Update();
    for (const ModelVertex& v : m.vertices) ASSERT_LT(moved(v), 1e-4f) << "at rest nothing moves";

    // The front left knee bends: the lower leg and the hoof go with it, the rest of the horse stays.
    std::function<GameObject*(GameObject*)> find = [&](GameObject* o) -> GameObject* {
        if (o->name == "LegFLLower") return o;
        for (GameObject* c : o->children())
            if (GameObject* f = find(c)) return f;
        return nullptr;
    };
    GameObject* knee = find(horse);
    ASSERT_NE(knee, nullptr);
    knee->transform.rotation = {50, 0, 0};
    pose.Update();
    const int lower = m.JointIndex("LegFLLower"), hoof = m.JointIndex("LegFLHoof");
    int carried = 0, still = 0;
    for (const ModelVertex& v : m.vertices) {
        float onLeg = 0;
        for (int k = 0; k < 4; ++k)
            if (v.joints[k] == lower || v.joints[k] == hoof) onLeg += v.weights[k];
        if (onLeg == 0) {
            ASSERT_LT(moved(v), 1e-4f) << "a vertex off the lower leg moved";
            ++still;
        } else if (onLeg > 0.99f && v.joints[0] == hoof) {
            EXPECT_GT(moved(v), 0.1f) << "the hoof swings with the knee";
            ++carried;
        }
    }
    EXPECT_GT(carried, 0);
    EXPECT_GT(still, static_cast<int>(m.vertices.size()) / 2);
}

}  // namespace
