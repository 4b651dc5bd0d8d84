#pragma once
// Triangles in the renderer's vertex layout: position, normal, texture coordinate, counter-clockwise
// front faces. Built in code for the primitives or read from a mesh file of ours.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};
