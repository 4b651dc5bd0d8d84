#pragma once
// Our mesh file (assets/meshes/NAME.mesh.json): flat arrays, front faces counter-clockwise.
//
//   { "positions": [x, y, z, ...], "normals": [x, y, z, ...], "uvs": [u, v, ...], "indices": [a, b, c, ...] }
//
// "normals" and "uvs" are optional (face normals and zeros are used); indices must name vertices.
// A terrain is a grid of heights instead, with smooth normals and texture coordinates from x, z:
//
//   { "heightfield": { "origin": [x0, z0], "cell": metres, "columns": n, "rows": m,
//                      "uvMetres": metres per texture repeat, "heights": [n x m numbers, row by row] } }

#include <string>

#include "engine/backend/gl/MeshData.h"

class MeshFile {
public:
    // Reads and checks the file; throws std::runtime_error naming the file and what is wrong.
    static MeshData Load(const std::string& path);
};
