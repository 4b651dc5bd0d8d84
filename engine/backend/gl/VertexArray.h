#pragma once
// A vertex array object with its vertex buffer (and index buffer) and the attribute layout of one
// vertex struct: the setup every mesh stream of the renderer shares.

#include <cstddef>
#include <initializer_list>
#include <span>

struct VertexAttribute {
    enum class Kind { Float, UnitByte, Byte };  // UnitByte: unsigned bytes read as 0..1; Byte: 0..255
    int components;
    Kind kind;
    size_t offset;  // offsetof the member in the vertex struct
};

class VertexArray {
public:
    // Attribute i of the list is shader location i.
    VertexArray(size_t stride, std::span<const VertexAttribute> attributes, bool indexed);
    VertexArray(size_t stride, std::initializer_list<VertexAttribute> attributes, bool indexed)
        : VertexArray(stride, std::span(attributes.begin(), attributes.size()), indexed) {}
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    // Binds the array and its vertex buffer (the index buffer is part of the array's state).
    void Bind() const;
    static void Unbind();
    // Points the bound array's locations 0, 1, ... at the bound vertex buffer, one per attribute.
    static void Describe(size_t stride, std::span<const VertexAttribute> attributes);
    unsigned indexBuffer() const { return ebo_; }  // its own (a user may bind others into the array)

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};
