#pragma once
// A skinned model on the GPU as it was read: positions and normals at rest, vertex colours, four
// joints and weights a vertex. Uploaded once; the skinned shader poses it from the joint matrices.

#include "engine/backend/gl/VertexArray.h"

struct ModelData;

class SkinnedMesh {
public:
    explicit SkinnedMesh(const ModelData& model);
    void Draw() const;

private:
    VertexArray stream_;
    int indexCount_ = 0;
};
