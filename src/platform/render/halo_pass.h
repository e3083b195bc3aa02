// Glows round point lights that ask for one (lamp heads at night): camera-facing discs added
// onto the picture after the solid geometry, hidden by what stands in front of them, all in
// one instanced draw per camera.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/render_types.h"

namespace kb {

class HaloPass {
 public:
  static constexpr int kMaxHalos = 48;

  HaloPass();
  ~HaloPass();
  HaloPass(const HaloPass&) = delete;
  HaloPass& operator=(const HaloPass&) = delete;

  // Into the viewport already set; returns the draw calls made (0 or 1).
  int draw(const RenderCamera& camera, const glm::mat4& viewProjection, const Lighting& lighting);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  GLint viewProjection_ = -1, right_ = -1, up_ = -1, centresAt_ = -1, coloursAt_ = -1;
  std::array<glm::vec4, kMaxHalos> centres_{}, colours_{};
};

}  // namespace kb
