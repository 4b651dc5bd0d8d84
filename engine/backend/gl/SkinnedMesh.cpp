/*
 * Copies a model's vertices and 32-bit indices into its own vertex array once, then draws them as
 * one indexed triangle list.
 */
#include "engine/backend/gl/SkinnedMesh.h"

#include "engine/backend/gl/Gl.h"
#include "engine/render/ModelFile.h"

// Joints go in as plain bytes, so the shader reads joint 3 as 3.0 and not as 3/255.
SkinnedMesh::SkinnedMesh(const ModelData& model)
    : stream_(sizeof(ModelVertex),
              {
                  {3, VertexAttribute::Kind::Float, offsetof(ModelVertex, position)},
                  {3, VertexAttribute::Kind::Float, offsetof(ModelVertex, normal)},
                  {4, VertexAttribute::Kind::Float, offsetof(ModelVertex, color)},
                  {4, VertexAttribute::Kind::Byte, offsetof(ModelVertex, joints)},
                  {4, VertexAttribute::Kind::Float, offsetof(ModelVertex, weights)},
              },
              true),
      indexCount_(static_cast<int>(model.indices.size())) {
    // The index buffer binding belongs to the vertex array, so the array has to be bound for the
    // second upload to reach this mesh's buffer.
    stream_.Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.vertices.size() * sizeof(ModelVertex)),
                 model.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * sizeof(uint32_t)),
                 model.indices.data(), GL_STATIC_DRAW);
    VertexArray::Unbind();
}

void SkinnedMesh::Draw() const {
    stream_.Bind();
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}
