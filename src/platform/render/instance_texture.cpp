#include "platform/render/instance_texture.h"

#include <algorithm>

namespace kb {

namespace {

void allocate(int rows) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, InstanceTexture::kWidth, rows, 0, GL_RGBA, GL_FLOAT,
               nullptr);
}

}  // namespace

InstanceTexture::InstanceTexture() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  rows_ = 16;
  allocate(rows_);
}

InstanceTexture::~InstanceTexture() {
  glDeleteTextures(1, &texture_);
}

int InstanceTexture::upload(const std::vector<glm::vec4>& texels) {
  const int count = static_cast<int>(texels.size());
  if (count == 0) return 0;
  int calls = 0;
  const int rows = (count + kWidth - 1) / kWidth;
  if (rows > rows_) {
    rows_ = std::max(rows, rows_ * 2);
    allocate(rows_);
    ++calls;
  }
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
  return calls;
}

const char* instanceTexelSource() {
  return R"(
uniform sampler2D uInstances;
vec4 instanceTexel(int i) {
  return texelFetch(uInstances, ivec2(i & 1023, i >> 10), 0);
}
)";
}

}  // namespace kb
