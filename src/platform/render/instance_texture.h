// The frame's instance values (seven vec4s per drawn instance) in a float texture that the
// vertex shaders read with texelFetch. A 2D texture rather than a buffer texture, which WebGL2
// lacks; rows of kWidth texels, kept from frame to frame and grown only when too small.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/gl_api.h"

namespace kb {

class InstanceTexture {
 public:
  static constexpr int kWidth = 1024;  // texels a row; the shaders' instanceTexel() agrees

  InstanceTexture();
  ~InstanceTexture();
  InstanceTexture(const InstanceTexture&) = delete;
  InstanceTexture& operator=(const InstanceTexture&) = delete;

  // Writes the texels into the texture bound to the active unit; returns the GL calls made.
  int upload(const std::vector<glm::vec4>& texels);
  GLuint name() const { return texture_; }

 private:
  GLuint texture_ = 0;
  int rows_ = 0;
};

// GLSL for the vertex shaders: `vec4 instanceTexel(int i)` over `uniform sampler2D uInstances`.
const char* instanceTexelSource();

}  // namespace kb
