// Draws the frame's meshes for every camera: the sun's shadow map first, then per camera the
// opaque batches nearest first, the sky where nothing covers it and the see-through batches
// far to near. Still geometry comes from merged buffers (static_geometry.h), one multi-draw per
// material; the rest is instanced from one instance buffer filled once a frame. Per-camera
// values go in one uniform buffer, each camera in its own slot, all written before drawing
// (rewriting a buffer that queued draws still read makes a software rasteriser stop and
// finish them). A corner camera with an orthographic view (the minimap) is redrawn every few
// frames, at a fraction of its pixels, into a framebuffer of its own and copied in between.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_batcher.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_store.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_types.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/shadow_map.h"
#include "platform/render/static_geometry.h"
#include "platform/render/texture_store.h"

namespace kb {

using RenderErrorSink = std::function<void(const std::string&)>;

struct ScenePassStats {
  int meshesDrawn = 0;  // instances, summed over cameras (shadow casters not counted)
  int drawCalls = 0;    // including the shadow pass and the sky
  int glCalls = 0;      // every GL call the pass makes
  int culled = 0;
  int shadowCasters = 0;
  int cachedCameras = 0;  // corner cameras copied from their last drawing
  int mergedObjects = 0;  // of meshesDrawn, those drawn from the merged still geometry
  // Binds of another render target: the shadow map's, a corner camera's, and back to the
  // frame's.
  int targetSwitches = 0;
  bool shadowRedrawn = false;
};

class HaloPass;
struct CopyPrograms;
class InstanceTexture;

class ScenePass {
 public:
  // `fragmentOverride`, when not empty, replaces the lit shader's fragment source (for
  // checking what happens when a driver refuses it).
  ScenePass(const MeshStore& meshes, const TextureStore& textures, RenderErrorSink errors,
            std::string fragmentOverride = {});
  ~ScenePass();

  void setQuality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }
  void setRenderScale(float scale) { quality_.renderScale = std::clamp(scale, 0.25f, 1.0f); }
  // Draws without the sun's shadow map while set (the map is kept for when it comes back).
  void setShadowsShed(bool shed);

  // Draws every camera (already in drawing order) of the frame into `target` (a framebuffer
  // object, 0 for the window) of the given size, cleared first to `background` when given.
  // The shadow map and the corner cameras due for a redraw are drawn before `target` is bound.
  void draw(const std::vector<const RenderCamera*>& cameras, const RenderFrame& frame,
            glm::ivec2 framebufferSize, GLuint target = 0, const glm::vec4* background = nullptr);
  const ScenePassStats& stats() const { return stats_; }
  // Drawn in each camera's viewport after its solid geometry and sky, before see-through
  // draws: called inside each camera's pass, after its solid geometry, with its Frame block bound
  // and the shader variant (features) its meshes used; returns the number of things drawn.
  // `view` is what the camera's meshes were culled against.
  using CameraExtras =
      std::function<int(const RenderCamera&, const BatchView& view, unsigned features)>;
  void setCameraExtras(CameraExtras extras) { extras_ = std::move(extras); }
  // Drawn into the shadow map (bound, depth only, both faces) after the meshes that cast, when
  // it is redrawn, seen as `view` (the sun's view and projection); returns the number of things
  // drawn.
  using ShadowExtras = std::function<int(const BatchView& view)>;
  void setShadowExtras(ShadowExtras extras) { shadowExtras_ = std::move(extras); }
  // True once a shader variant failed and the plain fallback draws instead.
  bool usingFallback() const { return fallbackUsed_; }
  // GL programs built so far and held (the halo pass's and the copies' included): each costs
  // the driver memory.
  int programs() const;
  // The programs that copy a drawn target into another: the minimap's use them, and the
  // renderer's scaled 3D view shares them.
  const std::shared_ptr<CopyPrograms>& copyPrograms() const { return copies_; }

 private:
  struct CameraPlan;
  struct CornerCache;
  GlProgram* program(unsigned features);
  GlProgram* plainFallback();
  HaloPass* halosFor(const Lighting& lighting);
  void drawShadows(const BatchRange& range, const BatchView& view);
  // The merged still geometry the view sees, one multi-draw per material, with the program
  // already in use; returns the objects drawn.
  int drawMerged(const BatchView& view, bool shadowPass);
  void drawCamera(const RenderCamera& camera, const CameraPlan& plan, const RenderFrame& frame,
                  glm::ivec2 framebufferSize, glm::ivec4 viewport, bool ownTarget);
  void drawBatches(GlProgram& program, int first, int count, bool fallback);
  void drawSky(const RenderCamera& camera, const glm::mat4& viewProjection);
  bool cornerCamera(const RenderCamera& camera, glm::ivec2 framebufferSize) const;
  glm::ivec2 cornerSize(glm::ivec4 viewport) const;

  const MeshStore& meshes_;
  const TextureStore& textures_;
  RenderErrorSink errors_;
  std::string fragmentOverride_;
  RenderQuality quality_;
  DrawBatcher batcher_;
  ShadowMap shadow_;
  StaticGeometry still_;
  std::array<std::unique_ptr<GlProgram>, kSceneVariants> variants_;
  std::array<bool, kSceneVariants> variantFailed_{};
  std::unique_ptr<GlProgram> fallback_;
  std::unique_ptr<GlProgram> shadowProgram_;
  std::unique_ptr<GlProgram> shadowMergedProgram_;
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<HaloPass> halos_;
  bool fallbackUsed_ = false, fallbackFailed_ = false, halosFailed_ = false;
  GLuint frameBuffer_ = 0, emptyVao_ = 0;
  GLuint whiteTexture_ = 0;
  GLsizeiptr frameBytes_ = 0;
  std::unique_ptr<InstanceTexture> instances_;
  GLint frameSlot_ = 0;  // bytes between cameras' frame blocks
  std::vector<unsigned char> frameBlocks_;
  std::vector<GLsizei> mergedCounts_;
  std::vector<const void*> mergedOffsets_;
  long shadowDrawnFrame_ = -1000;
  bool shadowsShed_ = false;
  bool frameShadowed_ = false;  // some camera of this frame samples the shadow map
  glm::mat4 shadowDrawnMatrix_{0.0f};
  std::vector<CameraPlan> plans_;
  std::shared_ptr<CopyPrograms> copies_;
  std::vector<std::unique_ptr<CornerCache>> corners_;
  ScenePassStats stats_;
  CameraExtras extras_;
  ShadowExtras shadowExtras_;
  long frameNumber_ = 0;
  GLuint target_ = 0;
  struct {
    GLint inverseViewProjection = -1, eye = -1, horizon = -1, zenith = -1;
  } sky_;
  GLint shadowBase_ = -1, shadowMatrix_ = -1, shadowMergedMatrix_ = -1;
};

}  // namespace kb
