// The built-in shapes and our mesh file: sizes the scenes rely on, outward faces, valid indices, and
// mesh files refused with a message that names them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>

#include "engine/backend/gl/MeshFile.h"
#include "engine/backend/gl/PrimitiveMesh.h"
#include "support/RunGallop.h"

namespace {

struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (auto& v : m.vertices) b.min = glm::min(b.min, v.position), b.max = glm::max(b.max, v.position);
    return b;
}

// Every triangle's winding agrees with its normals (counter-clockwise seen from outside), and its
// normals point away from the centre, so back-face culling keeps what a camera outside should see.
void ExpectOutwardAndWellFormed(const MeshData& m, const char* name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                   &c = m.vertices[m.indices[t + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue;  // a pole's degenerate sliver
        glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(face, a.normal), 0)
            << name << " triangle " << t / 3 << " winds against its normal";
        if (std::string(name) != "plane") {
            EXPECT_GT(glm::dot(a.normal, centre), 0) << name << " triangle " << t / 3 << " faces inwards";
        }
        EXPECT_NEAR(glm::length(a.normal), 1, 1e-4) << name;
    }
}

TEST(PrimitiveMeshTest, ShapesAreUnitSizedCentredAndFaceOutwards) {
    struct Case {
        const char* name;
        glm::vec3 size;
    };
    for (const Case& c : {Case{"box", {1, 1, 1}}, Case{"plane", {1, 0, 1}}, Case{"cylinder", {1, 1, 1}},
                          Case{"sphere", {1, 1, 1}}, Case{"cone", {1, 1, 1}}}) {
        auto mesh = PrimitiveMesh::Named(c.name);
        ASSERT_TRUE(mesh) << c.name;
        Bounds b = BoundsOf(*mesh);
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes are polygons inscribed in the unit circle: a little narrower across flats.
            EXPECT_NEAR(b.max[axis] - b.min[axis], c.size[axis], 0.05) << c.name << " axis " << axis;
            EXPECT_NEAR(b.max[axis] + b.min[axis], 0, 0.02) << c.name << " is not centred on axis " << axis;
        }
        ExpectOutwardAndWellFormed(*mesh, c.name);
    }
    EXPECT_FALSE(PrimitiveMesh::Named("torus"));
    EXPECT_GT(PrimitiveMesh::Named("plane")->vertices[0].normal.y, 0.99f);
}

TEST(MeshFileTest, ReadsOurFormatAndNamesTheFileWhenItIsWrong) {
    TempDir dir;
    std::ofstream(dir / "tri.mesh.json") << R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})";
    MeshData m = MeshFile::Load(dir / "tri.mesh.json");
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_NEAR(m.vertices[0].normal.z, 1, 1e-5) << "normals are made from the faces when absent";

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& bad :
         {Bad{"not json", "not a mesh file"}, Bad{R"({"positions": [0,0], "indices": [0,0,0]})", "positions"},
          Bad{R"({"positions": [0,0,0], "indices": [0,0,1]})", "names no vertex"},
          Bad{R"({"positions": [0,0,0], "indices": [0,0]})", "triangles"},
          Bad{R"({"positions": [0,0,0], "normals": [0,1], "indices": [0,0,0]})", "normals"}}) {
        std::ofstream(dir / "bad.mesh.json") << bad.text;
        try {
            MeshFile::Load(dir / "bad.mesh.json");
            ADD_FAILURE() << "accepted " << bad.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.mesh.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
