// Draws the skinned characters of a frame for one camera: vertices follow their bones on the
// GPU, lit as the scene's other meshes are (the scene pass's Frame block and shadow map, in
// the same shader variants). Meshes are uploaded the first time they are drawn.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/draw_batcher.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_types.h"
#include "platform/render/scene_shaders.h"

namespace kb {

class SkinnedPass {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  explicit SkinnedPass(ErrorSink errors = {});
  ~SkinnedPass();
  SkinnedPass(const SkinnedPass&) = delete;
  SkinnedPass& operator=(const SkinnedPass&) = delete;

  // Into the viewport already set, inside the scene pass's camera pass (its Frame block bound),
  // in the scene shader variant `features` names; characters outside `view` (its frustum and
  // draw distance) are left out. Returns the number of characters drawn.
  int drawCamera(const RenderCamera& camera, const BatchView& view, unsigned features,
                 const RenderFrame& frame);
  // Into the shadow map already bound (depth only), seen as `view` (the sun's view and
  // projection); characters outside it cast nothing there. Returns the number drawn.
  int drawShadows(const BatchView& view, const RenderFrame& frame);
  // GL programs built so far and held.
  int programs() const;

 private:
  struct GpuSkin {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.0f};  // of the rest pose, in model space
    float radius = 0.0f;     // round the rest pose, with room for the limbs to move
  };
  const GpuSkin& upload(const SkinnedMeshData& mesh);
  static bool visible(const GpuSkin& g, const SkinnedDraw& d, const BatchView& view,
                      const Frustum& frustum);

  struct Program {
    std::unique_ptr<GlProgram> program;
    bool failed = false;
    GLint model = -1, normalMatrix = -1, bones = -1, parts = -1;
  };
  // Built the first time a variant is needed; nullptr when it cannot be.
  Program* program(unsigned features);
  bool buildShadowProgram();
  static bool drawable(const SkinnedDraw& d, const RenderFrame& frame);
  static void setBones(GLint at, const SkinnedDraw& d, const RenderFrame& frame);

  ErrorSink errors_;
  std::array<Program, kSceneVariants> variants_;
  struct {
    std::unique_ptr<GlProgram> program;
    bool failed = false;
    GLint model = -1, bones = -1, lightViewProjection = -1;
  } shadow_;
  std::unordered_map<const SkinnedMeshData*, GpuSkin> meshes_;
};

}  // namespace kb
