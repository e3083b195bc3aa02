// A framebuffer object with a colour texture and a depth renderbuffer, for drawing the 3D view
// at a lower resolution than the window (or a corner view less often) and copying it in.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/gl_api.h"

namespace kb {

class GlProgram;

// The copy's programs, built when a copy first needs them and shared by the targets given the
// same set (the 3D view's and the minimap's): each program costs the driver memory.
struct CopyPrograms {
  CopyPrograms();
  ~CopyPrograms();
  int built() const { return (copy ? 1 : 0) + (filter ? 1 : 0); }
  std::unique_ptr<GlProgram> copy, filter;
  GLint texelAt = -1;
};

class OffscreenTarget {
 public:
  // Null: a set of its own.
  explicit OffscreenTarget(std::shared_ptr<CopyPrograms> programs = nullptr);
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

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0, vertexArray_ = 0;
  glm::ivec2 size_{0};
  std::shared_ptr<CopyPrograms> programs_;
};

}  // namespace kb
