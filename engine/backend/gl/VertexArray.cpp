/*
 * Creates the array and its buffers and records the attribute layout in the array, so later a Bind
 * is enough to upload or draw.
 */
#include "engine/backend/gl/VertexArray.h"

#include "engine/backend/gl/Gl.h"

VertexArray::VertexArray(size_t stride, std::span<const VertexAttribute> attributes, bool indexed) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    if (indexed) glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    // The vertex buffer must be bound before Describe, because glVertexAttribPointer ties each
    // attribute to the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    Describe(stride, attributes);
    glBindVertexArray(0);
}

void VertexArray::Describe(size_t stride, std::span<const VertexAttribute> attributes) {
    GLuint location = 0;
    for (const VertexAttribute& a : attributes) {
        bool bytes = a.kind != VertexAttribute::Kind::Float;
        glEnableVertexAttribArray(location);
        // With a buffer bound, the pointer argument is read as a byte offset into it.
        glVertexAttribPointer(location, a.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                              a.kind == VertexAttribute::Kind::UnitByte ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<void*>(a.offset));
        ++location;
    }
}

VertexArray::~VertexArray() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void VertexArray::Bind() const {
    glBindVertexArray(vao_);
    // This binding is not part of the array's state, so uploads need it made again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void VertexArray::Unbind() {
    glBindVertexArray(0);
}
