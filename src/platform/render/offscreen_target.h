// A framebuffer object with a colour texture and a depth renderbuffer, for drawing the 3D view
// at a lower resolution than the window (or a corner view less often) and copying it in.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/gl_api.h"

namespace kb {

class GlProgram;

class OffscreenTarget {
 public:
  OffscreenTarget();
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Makes the buffers this size; true when they were (re)made, so their contents are gone.
  bool resize(glm::ivec2 size);
  GLuint framebuffer() const { return framebuffer_; }
  glm::ivec2 size() const { return size_; }
  // Copies the colour into the framebuffer `target` at the pixel rectangle x, y, w, h, and
  // leaves `target` bound. Drawn as a textured quad rather than with glBlitFramebuffer: a
  // software rasteriser builds its blit shaders anew in every process (about 0.2 s on the first
  // frame), while our own shader comes from the driver's shader cache. The GL state the copy
  // touches is put back. `filterEdges` smooths jagged edges in the same pass.
  void blitTo(GLuint target, glm::ivec4 rect, bool smooth, bool filterEdges = false);
  // The copy programs built so far (0 to 2).
  int programs() const { return (copy_ ? 1 : 0) + (filter_ ? 1 : 0); }

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0, vertexArray_ = 0;
  glm::ivec2 size_{0};
  std::unique_ptr<GlProgram> copy_, filter_;
  GLint texelAt_ = -1;
};

}  // namespace kb
