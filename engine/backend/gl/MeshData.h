#pragma once
// Triangles in the renderer's vertex layout: position, normal, texture coordinate, vertex colour,
// counter-clockwise front faces. Built in code for the primitives, read from a mesh file of ours or
// from a glTF model; a skinned model keeps its parsed form too, which the skinned draw uploads. A model
// may come with a far version beside it ("models/Oak.far.glb" beside "models/Oak.glb").

#include <cstddef>
#include <cstdint>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/backend/gl/VertexArray.h"

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::u8vec4 color{255, 255, 255, 255};  // times the material colour
};

// Shader locations 0-3 of the lit and depth programs' mesh vertex.
inline constexpr VertexAttribute kMeshVertexLayout[] = {
    {3, VertexAttribute::Kind::Float, offsetof(MeshVertex, position)},
    {3, VertexAttribute::Kind::Float, offsetof(MeshVertex, normal)},
    {2, VertexAttribute::Kind::Float, offsetof(MeshVertex, uv)},
    {4, VertexAttribute::Kind::UnitByte, offsetof(MeshVertex, color)},
};

struct ModelData;

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;          // three per triangle
    std::shared_ptr<const ModelData> skin;  // set for a skinned model: drawn posed, never batched
    const MeshData* far = nullptr;  // a simpler version for copies that look small (see InstancedBatch)
};
