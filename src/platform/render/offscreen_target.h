// A framebuffer object with a colour and a depth renderbuffer, for drawing the 3D view at a
// lower resolution than the window (or a corner view less often) and copying it in.
#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace kb {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Makes the buffers this size; true when they were (re)made, so their contents are gone.
  bool resize(glm::ivec2 size);
  GLuint framebuffer() const { return framebuffer_; }
  glm::ivec2 size() const { return size_; }
  // Copies the colour into the framebuffer `target` at the pixel rectangle x, y, w, h.
  void blitTo(GLuint target, glm::ivec4 rect, bool smooth) const;

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace kb
