// Draws the mesh list for one camera: flat-shaded lit or unlit meshes, opaque first, then
// see-through ones from far to near.
#pragma once

#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/mesh_store.h"
#include "platform/render/render_types.h"
#include "platform/render/texture_store.h"

namespace kb {

class ScenePass {
 public:
  ScenePass(const MeshStore& meshes, const TextureStore& textures);

  // Sets lights for the following cameras of this frame.
  void setLighting(const Lighting& lighting);
  // Clears the camera's viewport as asked and draws what its culling mask sees.
  // Returns the number of meshes drawn.
  int drawCamera(const RenderCamera& camera, const std::vector<MeshDraw>& draws,
                 glm::ivec2 framebufferSize);

 private:
  void drawOne(const MeshDraw& draw);

  const MeshStore& meshes_;
  const TextureStore& textures_;
  GlProgram program_;
  // Looked up once: drawOne runs for every mesh of every camera.
  struct {
    GLint model, normalMatrix, colour, uvTransform, unlit, textured;
  } at_{};
  std::vector<const MeshDraw*> opaque_;
  std::vector<std::pair<float, const MeshDraw*>> blended_;
};

}  // namespace kb
