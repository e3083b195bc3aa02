// Describing vertex layouts to OpenGL.
#pragma once

#include "platform/render/gl_api.h"

#include <cstddef>

namespace kb {

// Enables float attribute `index` of `size` components, `offset` bytes into vertices `stride`
// bytes apart, in the bound vertex array and array buffer.
inline void floatAttribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace kb
