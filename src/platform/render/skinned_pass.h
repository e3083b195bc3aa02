// Draws the skinned characters of a frame for one camera: vertices follow their bones on the
// GPU, lit as the scene's other meshes are. Meshes are uploaded the first time they are drawn.
#pragma once

#include <unordered_map>

#include "platform/render/gl_program.h"
#include "platform/render/render_types.h"

namespace kb {

class SkinnedPass {
 public:
  SkinnedPass();
  ~SkinnedPass();
  SkinnedPass(const SkinnedPass&) = delete;
  SkinnedPass& operator=(const SkinnedPass&) = delete;

  void setLighting(const Lighting& lighting);
  // Returns the number of characters drawn.
  // Into the viewport already set, with the camera's view and projection.
  int drawCamera(const RenderCamera& camera, const glm::mat4& viewProjection, const RenderFrame& frame);

 private:
  struct GpuSkin {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  const GpuSkin& upload(const SkinnedMeshData& mesh);

  GlProgram program_;
  struct {
    GLint model, normalMatrix, viewProjection, bones, parts;
    GLint ambient, directionalCount, directionalDirection, directionalColour;
    GLint pointCount, pointPosition, pointColour, pointRange;
  } at_{};
  std::unordered_map<const SkinnedMeshData*, GpuSkin> meshes_;
};

}  // namespace kb
