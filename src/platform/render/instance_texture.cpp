/*
 * Keeps one texture filled with the frame's vec4 values and supplies the GLSL that reads them back
 * by index. The constructor allocates starting storage, and upload() binds the texture, enlarges
 * the storage if needed and overwrites it from the start. The upload layout and the shader's index
 * arithmetic must agree, and both are chosen by the same platform switch.
 */
#include "platform/render/instance_texture.h"

#include <algorithm>

namespace kb {

namespace {

#ifdef __EMSCRIPTEN__
constexpr GLenum kTarget = GL_TEXTURE_2D;

void allocateRows(int rows) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, InstanceTexture::kWidth, rows, 0, GL_RGBA, GL_FLOAT,
               nullptr);
}
#else
constexpr GLenum kTarget = GL_TEXTURE_BUFFER;
#endif

}  // namespace

InstanceTexture::InstanceTexture() {
  glGenTextures(1, &texture_);
  glBindTexture(kTarget, texture_);
#ifdef __EMSCRIPTEN__
  // The default minifying filter expects mipmaps; with only level 0 the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  rows_ = 16;
  allocateRows(rows_);
#else
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
  bytes_ = 64 * 1024;
  glBufferData(GL_TEXTURE_BUFFER, bytes_, nullptr, GL_DYNAMIC_DRAW);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
#endif
}

InstanceTexture::~InstanceTexture() {
  glDeleteTextures(1, &texture_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

int InstanceTexture::upload(const std::vector<glm::vec4>& texels) {
  glBindTexture(kTarget, texture_);
  int calls = 1;
  const int count = static_cast<int>(texels.size());
  // The texture is bound even when there is nothing to write; old texels stay in place.
  if (count == 0) return calls;
#ifdef __EMSCRIPTEN__
  // Rounds up: 1025 texels need 2 rows.
  const int rows = (count + kWidth - 1) / kWidth;
  if (rows > rows_) {
    rows_ = std::max(rows, rows_ * 2);
    allocateRows(rows_);
    ++calls;
  }
  // Whole rows go first, then the remainder, so GL never reads past the vector: 2500 texels make 2
  // full rows and 452 texels in row 2.
  const int full = count / kWidth;
  if (full > 0) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, full, GL_RGBA, GL_FLOAT, texels.data());
    ++calls;
  }
  if (const int rest = count - full * kWidth; rest > 0) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest, 1, GL_RGBA, GL_FLOAT,
                    texels.data() + static_cast<std::size_t>(full) * kWidth);
    ++calls;
  }
#else
  // The buffer keeps its storage and grows (to twice what is asked) only when too small: new
  // storage each frame makes the driver allocate.
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(texels.size() * sizeof(glm::vec4));
  if (bytes > bytes_) {
    bytes_ = bytes * 2;
    // New storage under the same buffer name, so the glTexBuffer attachment made in the
    // constructor still holds.
    glBufferData(GL_TEXTURE_BUFFER, bytes_, nullptr, GL_DYNAMIC_DRAW);
    ++calls;
  }
  glBufferSubData(GL_TEXTURE_BUFFER, 0, bytes, texels.data());
  calls += 2;
#endif
  return calls;
}

const char* instanceTexelSource() {
#ifdef __EMSCRIPTEN__
  // The mask and shift are kWidth - 1 and its log2: index 1500 reads column 476, row 1.
  return R"(
uniform sampler2D uInstances;
vec4 instanceTexel(int i) {
  return texelFetch(uInstances, ivec2(i & 1023, i >> 10), 0);
}
)";
#else
  return R"(
uniform samplerBuffer uInstances;
vec4 instanceTexel(int i) {
  return texelFetch(uInstances, i);
}
)";
#endif
}

}  // namespace kb
