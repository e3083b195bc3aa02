// The frame's instance values (seven vec4s per drawn instance), read by the vertex shaders
// through instanceTexel(i). On the desktop a buffer texture: a software rasteriser runs the
// vertex shaders on the main thread, and a buffer fetch there costs a third of a 2D texel
// fetch (the busiest level's frame took 3x the CPU with a 2D texture). WebGL2 has no buffer
// textures, so there the values sit in a 2D float texture, kWidth texels a row. Either keeps
// its storage from frame to frame and grows only when too small.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/gl_api.h"

namespace kb {

class InstanceTexture {
 public:
  static constexpr int kWidth = 1024;  // texels a row of the 2D form; instanceTexel() agrees

  InstanceTexture();
  ~InstanceTexture();
  InstanceTexture(const InstanceTexture&) = delete;
  InstanceTexture& operator=(const InstanceTexture&) = delete;

  // Binds the texture to the active unit and writes the texels; returns the GL calls made.
  int upload(const std::vector<glm::vec4>& texels);

 private:
  GLuint texture_ = 0;
  GLuint buffer_ = 0;        // the buffer texture's storage (desktop)
  GLsizeiptr bytes_ = 0;     // its capacity
  int rows_ = 0;             // the 2D texture's height (WebGL2)
};

// GLSL for the vertex shaders: `vec4 instanceTexel(int i)` over `uniform ... uInstances`.
const char* instanceTexelSource();

}  // namespace kb
