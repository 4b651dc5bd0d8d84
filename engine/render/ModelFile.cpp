/*
 * Loads one mesh of a glTF file into a single vertex and index list, throwing on the first thing
 * it cannot use. Load picks the mesh and reads its skin first, because ReadPrimitive checks vertex
 * joints against the joints already gathered. Each primitive is then appended to the same
 * ModelData, with its indices shifted past the vertices before it. All numeric data goes through
 * ReadFloats, which checks bounds and turns the stored types into floats.
 */
#include "engine/render/ModelFile.h"

#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

// The glTF reader is compiled here, without its image loaders: our models carry vertex colours.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

// Reads accessor `index` as `components` floats per element (integer and normalised data too).
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int components, const std::string& path,
                              const char* what) {
    // Attributes, indices and matrices all arrive here as raw accessor numbers from the file, so
    // the range is checked before use.
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        Fail(path, std::string(what) + ": no accessor");
    const tinygltf::Accessor& a = m.accessors[index];
    int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // An accessor with more components than asked for is accepted and the extra ones are skipped.
    // One with fewer fails, except three where four are wanted, which is a colour without alpha.
    if (have < components && !(components == 4 && have == 3))
        Fail(path, std::string(what) + ": expected " + std::to_string(components) + " components");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        Fail(path, std::string(what) + ": no buffer view");
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    const tinygltf::Buffer& buffer = m.buffers.at(view.buffer);
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size <= 0) Fail(path, std::string(what) + ": unknown component type");
    // A stride of 0 means the elements are packed tightly, so the step is the size of one element.
    size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size * have);
    size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride. Two elements of three floats
    // at stride 16 need 16 + 12 = 28 bytes, not 32. The count test keeps count - 1 from wrapping
    // round when the accessor is empty.
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size * have) > buffer.data.size())
        Fail(path, std::string(what) + ": runs past its buffer");
    std::vector<float> out;
    out.reserve(a.count * static_cast<size_t>(components));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        for (int c = 0; c < components; ++c) {
            if (c >= have) {  // an RGB colour read as RGBA
                out.push_back(1);
                continue;
            }
            const unsigned char* q = p + static_cast<size_t>(c * size);
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied with memcpy because the bytes may not be aligned for a float.
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // Normalised integers map onto 0 to 1, so a byte of 255 becomes 1. Plain ones,
                    // such as joint numbers, keep their value.
                    v = a.normalized ? *q / 255.0f : *q;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? s / 65535.0f : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t s;
                    std::memcpy(&s, q, 4);
                    v = static_cast<float>(s);
                    break;
                }
                default:
                    Fail(path, std::string(what) + ": unsupported component type");
            }
            out.push_back(v);
        }
    }
    return out;
}

int Attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

void ReadSkin(const tinygltf::Model& m, const tinygltf::Skin& skin, ModelData& out, const std::string& path) {
    // A skin must bring at least one joint, since ModelData counts as skinned only when its joint
    // list is not empty.
    if (skin.joints.empty()) Fail(path, "skin \"" + skin.name + "\" has no joints");
    // This limit also keeps every joint index small enough for the uint8_t that a vertex stores.
    if (static_cast<int>(skin.joints.size()) > ModelFile::kMaxJoints)
        Fail(path, "skin has " + std::to_string(skin.joints.size()) + " joints, more than " +
                       std::to_string(ModelFile::kMaxJoints));
    std::vector<float> ibm;
    if (skin.inverseBindMatrices >= 0)
        ibm = ReadFloats(m, skin.inverseBindMatrices, 16, path, "inverse bind matrices");
    // A skin may leave the matrices out, and each joint then keeps the identity. If they are
    // present there must be 16 floats for each joint, or the offsets below would run past the end.
    if (!ibm.empty() && ibm.size() != skin.joints.size() * 16)
        Fail(path, "inverse bind matrices do not match the skin's joints");
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        int node = skin.joints[j];
        if (node < 0 || node >= static_cast<int>(m.nodes.size())) Fail(path, "a skin joint names no node");
        const tinygltf::Node& n = m.nodes[node];
        ModelJoint joint;
        // Joints are later matched to scene objects by name, so an unnamed one gets a name from
        // its place in the skin, such as "joint3".
        joint.name = n.name.empty() ? "joint" + std::to_string(j) : n.name;
        // Both glTF and glm store matrices by column, so the 16 floats are taken without
        // transposing.
        if (!ibm.empty()) joint.inverseBind = glm::make_mat4(ibm.data() + j * 16);
        // The translation is empty when the node does not give one, and the rest offset then stays
        // zero.
        if (n.translation.size() == 3)
            joint.restTranslation = {static_cast<float>(n.translation[0]),
                                     static_cast<float>(n.translation[1]),
                                     static_cast<float>(n.translation[2])};
        out.joints.push_back(joint);
    }
    // Parents: the joint whose node lists this one among its children.
    for (size_t j = 0; j < skin.joints.size(); ++j)
        for (size_t k = 0; k < skin.joints.size(); ++k)
            for (int child : m.nodes[skin.joints[k]].children)
                if (child == skin.joints[j]) out.joints[j].parent = static_cast<int>(k);
}

void ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, bool skinned, ModelData& out,
                   const std::string& path) {
    // A mode of -1 means the file gave none, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
        Fail(path, "only triangle primitives are drawn");
    int positionAt = Attribute(prim, "POSITION");
    if (positionAt < 0) Fail(path, "a primitive has no POSITION");
    std::vector<float> p = ReadFloats(m, positionAt, 3, path, "POSITION");
    // The number of positions sets the vertex count that every other attribute has to match.
    size_t count = p.size() / 3;
    std::vector<float> n, c, j, w;
    if (int a = Attribute(prim, "NORMAL"); a >= 0) n = ReadFloats(m, a, 3, path, "NORMAL");
    if (int a = Attribute(prim, "COLOR_0"); a >= 0) c = ReadFloats(m, a, 4, path, "COLOR_0");
    if (skinned) {
        int ja = Attribute(prim, "JOINTS_0"), wa = Attribute(prim, "WEIGHTS_0");
        if (ja < 0 || wa < 0) Fail(path, "a skinned primitive lacks JOINTS_0 or WEIGHTS_0");
        j = ReadFloats(m, ja, 4, path, "JOINTS_0");
        w = ReadFloats(m, wa, 4, path, "WEIGHTS_0");
    }
    // The loop below indexes all the arrays by the position count, so a shorter one would be read
    // out of bounds. Empty arrays are attributes that were left out, and these have defaults.
    if ((!n.empty() && n.size() != count * 3) || (!c.empty() && c.size() != count * 4) ||
        (!j.empty() && j.size() != count * 4) || (!w.empty() && w.size() != count * 4))
        Fail(path, "a primitive's attributes differ in length");

    // White leaves the vertex colours unchanged when the primitive has no material.
    glm::vec4 base{1};
    if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
        const auto& f = m.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) base = {f[0], f[1], f[2], f[3]};
    }
    // Indices in the file count from the primitive's own first vertex. If 100 vertices are already
    // stored, index 2 becomes 102.
    auto first = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < count; ++i) {
        ModelVertex v;
        v.position = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
        if (!n.empty()) v.normal = glm::vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
        v.color =
            base * (c.empty() ? glm::vec4(1) : glm::vec4(c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]));
        if (skinned) {
            for (int k = 0; k < 4; ++k) {
                float joint = j[i * 4 + k];
                // Checked as a float before narrowing, because a value that does not fit uint8_t
                // would otherwise turn into some other joint.
                if (joint < 0 || joint >= static_cast<float>(out.joints.size()))
                    Fail(path, "a vertex names joint " + std::to_string(static_cast<int>(joint)) +
                                   " of a skin with " + std::to_string(out.joints.size()));
                v.joints[k] = static_cast<uint8_t>(joint);
            }
            v.weights = {w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]};
            float sum = v.weights.x + v.weights.y + v.weights.z + v.weights.w;
            // Rescales the weights to sum to 1, so 0.5 and 0.3 become 0.625 and 0.375. A vertex
            // with no weight at all follows its first joint fully, since a zero sum would collapse
            // it to the origin.
            v.weights = sum > 0 ? v.weights / sum : glm::vec4(1, 0, 0, 0);
        }
        out.vertices.push_back(v);
    }
    if (prim.indices >= 0) {
        for (float f : ReadFloats(m, prim.indices, 1, path, "indices")) {
            // Compared with this primitive's own count, before the shift by first, so an index
            // cannot reach another primitive's vertices.
            if (f >= static_cast<float>(count)) Fail(path, "an index names no vertex");
            out.indices.push_back(first + static_cast<uint32_t>(f));
        }
    } else {
        // Without indices the vertices are taken in order, three to a triangle.
        for (size_t i = 0; i < count; ++i) out.indices.push_back(first + static_cast<uint32_t>(i));
    }
    // Run after every primitive, so the total so far is a multiple of three and each primitive
    // begins on a triangle boundary.
    if (out.indices.size() % 3) Fail(path, "indices do not make whole triangles");
    if (n.empty()) {  // the faces' own normals, summed at shared corners
        // The vertices start with an upward normal, which would tilt the sums if it were not
        // cleared first.
        for (size_t i = first; i < out.vertices.size(); ++i) out.vertices[i].normal = glm::vec3(0);
        for (size_t i = 0; i < out.indices.size(); i += 3) {
            // Skips triangles of earlier primitives. Looking at one corner is enough, because a
            // triangle's three indices come from the same primitive.
            if (out.indices[i] < first) continue;
            auto &a = out.vertices[out.indices[i]], &b = out.vertices[out.indices[i + 1]],
                 &d = out.vertices[out.indices[i + 2]];
            // The cross product is left unnormalised, so its length is twice the triangle's area
            // and larger faces count for more at a shared corner.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            a.normal += face, b.normal += face, d.normal += face;
        }
    }
    for (size_t i = first; i < out.vertices.size(); ++i) {
        glm::vec3& nv = out.vertices[i].normal;
        // A zero normal cannot be normalised, so it becomes straight up. This covers vertices used
        // by no triangle or only by flat, zero-area ones.
        nv = glm::length(nv) > 0 ? glm::normalize(nv) : glm::vec3(0, 1, 0);
    }
}

}  // namespace

int ModelData::JointIndex(const std::string& name) const {
    // If two joints share a name, the one with the lower index is returned.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

bool ModelFile::IsModelName(const std::string& name) {
    return name.ends_with(".glb") || name.ends_with(".gltf");
}

ModelData ModelFile::Load(const std::string& path) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model model;
    std::string error, warning;
    // Any name that does not end in .gltf is read as binary.
    bool ok = path.ends_with(".gltf") ? reader.LoadASCIIFromFile(&model, &error, &warning, path)
                                      : reader.LoadBinaryFromFile(&model, &error, &warning, path);
    if (!ok) Fail(path, "not a glTF model: " + (error.empty() ? std::string("unreadable") : error));

    // The first node with a mesh is the model; its skin, if it has one, poses it.
    const tinygltf::Node* holder = nullptr;
    for (const tinygltf::Node& n : model.nodes)
        if (n.mesh >= 0) {
            holder = &n;
            break;
        }
    if (!holder && model.meshes.empty()) Fail(path, "holds no mesh");
    // With no node holding a mesh, the first mesh is used and treated as rigid.
    int meshIndex = holder ? holder->mesh : 0;
    if (meshIndex >= static_cast<int>(model.meshes.size())) Fail(path, "a node names no mesh");

    ModelData out;
    int skin = holder ? holder->skin : -1;
    if (skin >= static_cast<int>(model.skins.size())) Fail(path, "a node names no skin");
    if (skin >= 0) ReadSkin(model, model.skins[skin], out, path);
    for (const tinygltf::Primitive& prim : model.meshes[meshIndex].primitives)
        ReadPrimitive(model, prim, skin >= 0, out, path);
    if (out.indices.empty()) Fail(path, "holds no triangles");
    return out;
}
