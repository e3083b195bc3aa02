/*
 * Draws the 3D views of a frame: first the shadow map, then small corner views into targets of
 * their own, then the cameras in the order given. A frame is planned before anything is drawn: the
 * batcher collects the instances of every view, so that instances and camera blocks are each
 * uploaded once and the draws only pick ranges from them. Still geometry goes through a separate
 * merged path, and objects taken by it are left to that path by the batcher. Programs are built
 * when first needed, and a failed build is reported once and remembered, with simpler drawing in
 * its place.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/frame_block.h"
#include "platform/render/halo_pass.h"
#include "platform/render/instance_texture.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/scene_shaders.h"

namespace kb {

namespace {

constexpr GLuint kFrameBinding = kFrameBlockBinding;
// Separate units let the shadow map and the instance data stay bound while drawBatches changes
// only the material texture on unit 0.
constexpr GLint kMaterialUnit = 0, kShadowUnit = kShadowMapUnit, kInstanceUnit = 2;

// Writes `bytes` into the buffer bound to `target`, which keeps its storage from frame to frame
// and grows (to twice what is asked) only when too small. Returns the extra GL calls made.
int uploadKeepingStorage(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
  int calls = 0;
  if (bytes > capacity) {
    // The capacity belongs to the caller and must match the bound buffer's real size. With 1000
    // bytes held, a request for 1200 reallocates to 2400, and a later one for 2000 then fits.
    // Reallocating drops the old contents, which is harmless because the whole upload is rewritten
    // from offset 0.
    capacity = bytes * 2;
    glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    ++calls;
  }
  if (bytes > 0) glBufferSubData(target, 0, bytes, data);
  return calls;
}

}  // namespace

// What was decided for one camera before drawing starts. Plans sit in plans_ at the same index as
// their camera, and that index is also the slot of the camera's frame block.
struct ScenePass::CameraPlan {
  glm::mat4 viewProjection{1.0f};
  // Stays empty for a cached camera, which is copied and never drawn from batches.
  BatchRange range;
  bool shadows = false;
  bool cached = false;  // copy the corner camera's last drawing instead
  // Index into corners_, or -1 for a camera drawn straight into the frame's target.
  int cornerIndex = -1;
  std::size_t slot = 0;  // of the frame blocks
  // Kept because the merged geometry and the extras are culled at draw time, after batching is
  // over.
  BatchView view;
};

// The kept picture of one corner camera and the frame it was drawn in. The copy programs are
// shared, so a further corner adds a target but no programs.
struct ScenePass::CornerCache {
  explicit CornerCache(std::shared_ptr<CopyPrograms> programs) : target(std::move(programs)) {}
  OffscreenTarget target;
  // Far enough in the past that a new cache counts as stale at once, since frame numbers only go
  // up.
  long drawnFrame = -1000;
};

// Needs a current GL context. A shadow or sky program that fails to build is reported and dropped
// instead of thrown, so the pass still works without that effect.
ScenePass::ScenePass(const MeshStore& meshes, const TextureStore& textures, RenderErrorSink errors,
                     std::string fragmentOverride)
    : meshes_(meshes),
      textures_(textures),
      errors_(std::move(errors)),
      fragmentOverride_(std::move(fragmentOverride)),
      batcher_(meshes),
      still_(meshes),
      copies_(std::make_shared<CopyPrograms>()) {
  try {
    shadowProgram_ = std::make_unique<GlProgram>(shadowVertexSource().c_str(),
                                                 shadowFragmentSource(), "shadow map");
    shadowProgram_->use();
    // Sampler units are stored in the program, so setting them once here is enough; the program
    // has to be in use for glUniform1i to reach it.
    glUniform1i(shadowProgram_->uniform("uInstances"), kInstanceUnit);
    shadowBase_ = shadowProgram_->uniform("uBase");
    shadowMatrix_ = shadowProgram_->uniform("uLightViewProjection");
    shadowMergedProgram_ = std::make_unique<GlProgram>(
        shadowMergedVertexSource(), shadowFragmentSource(), "shadow map (merged)");
    shadowMergedMatrix_ = shadowMergedProgram_->uniform("uLightViewProjection");
  } catch (const std::exception& e) {
    errors_(std::string(e.what()) + "; drawing without shadows");
    // Both go together: with the merged program alone missing, still objects would cast no shadow
    // while the instanced ones did.
    shadowProgram_.reset();
    shadowMergedProgram_.reset();
  }
  try {
    skyProgram_ = std::make_unique<GlProgram>(skyVertexSource(), skyFragmentSource(), "sky");
    // Looked up once: a name longer than a short string's buffer allocates on every lookup.
    sky_.inverseViewProjection = skyProgram_->uniform("uInverseViewProjection");
    sky_.eye = skyProgram_->uniform("uEye");
    sky_.horizon = skyProgram_->uniform("uHorizon");
    sky_.zenith = skyProgram_->uniform("uZenith");
  } catch (const std::exception& e) {
    errors_(std::string(e.what()) + "; the sky is its plain colour");
    skyProgram_.reset();
  }
  instances_ = std::make_unique<InstanceTexture>();
  GLint alignment = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  alignment = std::max(alignment, 16);
  // Rounds the block up to a multiple of the driver's offset alignment, as glBindBufferRange
  // accepts only such offsets. A block of 400 bytes with an alignment of 256 would give (400 +
  // 255) / 256 = 2 steps, a slot of 512.
  frameSlot_ = static_cast<GLint>((sizeof(FrameBlock) + alignment - 1) / alignment * alignment);
  glGenBuffers(1, &frameBuffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  // Room for eight cameras to begin with; uploadKeepingStorage enlarges the buffer when a frame
  // has more.
  frameBytes_ = frameSlot_ * 8;
  glBufferData(GL_UNIFORM_BUFFER, frameBytes_, nullptr, GL_DYNAMIC_DRAW);
  glGenVertexArrays(1, &emptyVao_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them this one-level texture would be
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  plans_.reserve(8);
  frameBlocks_.reserve(static_cast<std::size_t>(frameBytes_));
  // Has to come after the shadow programs were tried, because it sizes the shadow map by whether
  // they exist.
  setQuality(quality_);
}

ScenePass::~ScenePass() {
  corners_.clear();
  glDeleteBuffers(1, &frameBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &whiteTexture_);
}

// Takes effect from the next draw. The shadow map and the corner pictures are marked stale, since
// they were made with the old settings.
void ScenePass::setQuality(const RenderQuality& quality) {
  quality_ = quality;
  // Size 0 is how a missing shadow program switches shadows off: draw looks for a shadow camera
  // only when the map has a size, so drawShadows can use the program without a check.
  shadow_.resize(shadowProgram_ ? quality.shadowMapSize : 0);
  shadowDrawnFrame_ = -1000;
  for (auto& corner : corners_) corner->drawnFrame = -1000;
}

void ScenePass::setShadowsShed(bool shed) {
  // Without this return, a caller repeating the same value every frame would force the map to be
  // redrawn every frame, whatever shadowInterval says.
  if (shed == shadowsShed_) return;
  shadowsShed_ = shed;
  shadowDrawnFrame_ = -1000;  // back on, the map is redrawn at once
}

int ScenePass::programs() const {
  int n = (fallback_ ? 1 : 0) + (shadowProgram_ ? 1 : 0) + (shadowMergedProgram_ ? 1 : 0) +
          (skyProgram_ ? 1 : 0) + (halos_ ? 1 : 0);
  for (const auto& v : variants_) n += v ? 1 : 0;
  // The copy programs are shared by the corner caches, so they are counted once here and not per
  // corner.
  n += copies_->built();
  return n;
}

// Returns the lit program for a set of feature bits, building it on first use, or null if that set
// has failed. The bits are used directly as an index into variants_ and variantFailed_, so both
// arrays must cover every combination of them.
GlProgram* ScenePass::program(unsigned features) {
  if (variantFailed_[features]) return nullptr;
  if (!variants_[features]) {
    const std::string name = "scene lit shader (variant " + std::to_string(features) + ")";
    try {
      const std::string vs = sceneVertexSource(features);
      const std::string fs =
          fragmentOverride_.empty() ? sceneFragmentSource(features) : fragmentOverride_;
      auto p = std::make_unique<GlProgram>(vs.c_str(), fs.c_str(), name);
      p->use();
      p->bindBlock("Frame", kFrameBinding);
      glUniform1i(p->uniform("uTexture"), kMaterialUnit);
      glUniform1i(p->uniform("uShadowMap"), kShadowUnit);
      glUniform1i(p->uniform("uInstances"), kInstanceUnit);
      p->uniform("uBase");
      variants_[features] = std::move(p);
    } catch (const std::exception& e) {
      // Remembered so that a refused shader is not compiled and reported again for each camera of
      // each frame.
      variantFailed_[features] = true;
      // Read at the start of the next draw, which then stops using merged geometry and batches
      // everything as instances.
      fallbackUsed_ = true;
      errors_(std::string(e.what()) + "; meshes are drawn in plain colours");
      return nullptr;
    }
  }
  return variants_[features].get();
}

GlProgram* ScenePass::plainFallback() {
  // Built only once a variant has failed: a driver that takes the lit shaders never holds it.
  if (!fallback_ && !fallbackFailed_) {
    try {
      fallback_ = std::make_unique<GlProgram>(fallbackVertexSource(), fallbackFragmentSource(),
                                              "plain fallback");
    } catch (const std::exception& e) {
      fallbackFailed_ = true;
      errors_(std::string(e.what()) + "; meshes are not drawn");
    }
  }
  return fallback_.get();
}

// Returns null while no glowing lamp has been seen or after a failed build. Once built, the pass
// is returned for any lighting, so the caller also checks what its draw reports.
HaloPass* ScenePass::halosFor(const Lighting& lighting) {
  // Built the first time a lamp with a glow is lit: most levels have none.
  if (!halos_ && !halosFailed_ &&
      std::any_of(lighting.points.begin(), lighting.points.end(),
                  [](const PointLight& p) { return p.halo > 0.0f && p.intensity > 0.0f; })) {
    try {
      halos_ = std::make_unique<HaloPass>();
    } catch (const std::exception& e) {
      halosFailed_ = true;
      errors_(std::string(e.what()) + "; lamps are drawn without their glow");
    }
  }
  return halos_.get();
}

glm::ivec2 ScenePass::cornerSize(glm::ivec4 viewport) const {
  const float scale = std::clamp(quality_.minimapScale, 0.1f, 1.0f);
  // Adding 0.5 before the cut to integers rounds to the nearest pixel: a 240 by 135 viewport at
  // scale 0.5 becomes 120 by 68. The lower bound of 1 keeps a tiny viewport from asking for an
  // empty target.
  return glm::max(glm::ivec2(glm::vec2(viewport.z, viewport.w) * scale + 0.5f), glm::ivec2(1));
}

// Decides whether a camera may be redrawn less often and copied in between. It must clear colour
// and depth, because a picture kept in its own target cannot show what earlier cameras drew
// beneath it.
bool ScenePass::cornerCamera(const RenderCamera& camera, glm::ivec2 framebufferSize) const {
  if (quality_.minimapInterval <= 1 || camera.projection != Projection::Orthographic ||
      camera.clear != ClearFlags::ColourAndDepth)
    return false;
  const glm::ivec4 vp = viewportPixels(camera, framebufferSize);
  // At most a quarter of the framebuffer: in 1920 by 1080, a view of 960 by 540 just qualifies, as
  // 518400 * 4 equals 2073600.
  return vp.z * vp.w * 4 <= framebufferSize.x * framebufferSize.y;
}

// Draws all cameras into `target`, which is cleared to `background` first, or keeps its contents
// when that is null. The steps depend on their order: views are added to the batcher, then
// instances and frame blocks are uploaded, and only then may anything be drawn.
void ScenePass::draw(const std::vector<const RenderCamera*>& cameras, const RenderFrame& frame,
                     glm::ivec2 framebufferSize, GLuint target, const glm::vec4* background) {
  stats_ = {};
  target_ = target;
  ++frameNumber_;
  batcher_.begin();
  plans_.clear();
  // The plain fallback has no merged path: it draws everything instanced.
  const std::vector<std::uint8_t>* merged = nullptr;
  if (!fallbackUsed_) {
    still_.update(frame.draws);
    merged = &still_.merged();
  }

  // The shadow map follows the first perspective camera.
  const int sun = firstShadowSun(frame.lighting);
  const RenderCamera* shadowCamera = nullptr;
  if (sun >= 0 && shadow_.size() > 0 && !shadowsShed_) {
    for (const RenderCamera* c : cameras)
      if (c->projection == Projection::Perspective) {
        shadowCamera = c;
        break;
      }
  }
  // Kept for the whole frame, so that drawCamera picks the same shadow features for every camera.
  frameShadowed_ = shadowCamera != nullptr;
  // Redrawn every shadowInterval-th frame; in between the last map and its matrices serve.
  BatchRange shadowRange;
  BatchView shadowView;
  // With an interval of 2, a map drawn in frame 10 is kept in frame 11 (1 < 2) and redrawn in
  // frame 12. An interval of 0 or less counts as 1, a redraw every frame.
  const bool redrawShadow =
      shadowCamera && frameNumber_ - shadowDrawnFrame_ >= std::max(quality_.shadowInterval, 1);
  if (redrawShadow) {
    // The fit is changed only together with a redraw. Moving the light's matrix while the old map
    // stays in use would make the lookups miss their place in it.
    shadow_.fit(*shadowCamera, frame.lighting.directional[sun].direction, quality_.shadowDistance);
    shadowView.viewProjection = shadow_.lightViewProjection();
    shadowView.eye = shadowCamera->position;
    // Cameras look along their local +Z axis.
    shadowView.forward = shadowCamera->rotation * glm::vec3(0, 0, 1);
    shadowView.mask = shadowCamera->cullingMask;
    shadowView.shadowCasters = true;
    shadowRange = batcher_.add(shadowView, frame.draws, merged);
    shadowDrawnFrame_ = frameNumber_;
  }

  int cornerIndex = 0;
  for (const RenderCamera* c : cameras) {
    CameraPlan plan;
    plan.viewProjection = viewProjection(*c, framebufferSize);
    plan.shadows = shadowCamera && c->projection == Projection::Perspective;
    if (cornerCamera(*c, framebufferSize)) {
      // Corner cameras are matched to caches by their order among the frame's corner cameras. The
      // index is at most one past the end of corners_, so adding a single cache is enough.
      plan.cornerIndex = cornerIndex++;
      if (static_cast<int>(corners_.size()) <= plan.cornerIndex)
        corners_.push_back(std::make_unique<CornerCache>(copies_));
      CornerCache& cache = *corners_[plan.cornerIndex];
      // A picture of another size is never reused. With a minimapInterval of 3, one drawn in frame
      // 10 serves frames 11 and 12 and is redrawn in frame 13.
      plan.cached = cache.target.size() == cornerSize(viewportPixels(*c, framebufferSize)) &&
                    frameNumber_ - cache.drawnFrame < quality_.minimapInterval;
    }
    if (!plan.cached) {
      BatchView view;
      view.viewProjection = plan.viewProjection;
      view.eye = c->position;
      view.forward = c->rotation * glm::vec3(0, 0, 1);
      view.mask = c->cullingMask;
      // The distance limits apply to perspective views only; an orthographic view keeps the
      // defaults of BatchView.
      if (c->projection == Projection::Perspective) {
        view.drawDistance = std::min(quality_.drawDistance, c->farPlane);
        view.smallObjectDistance = quality_.smallObjectDistance;
      }
      plan.range = batcher_.add(view, frame.draws, merged);
      plan.view = view;
    }
    plan.slot = plans_.size();
    plans_.push_back(plan);
  }
  stats_.culled = batcher_.culled();

  // One upload of every instance of the frame, and one of every camera's frame block, into
  // buffers that keep their storage (new storage each frame makes the driver allocate).
  const auto& instances = batcher_.instances();
  // The unit is selected before the upload so that a texture bound there lands on the unit the
  // shaders read instances from.
  glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
  stats_.glCalls += 1 + instances_->upload(instances);
  // Zeroed as a whole, so the padding between the end of a block and the next slot holds no
  // leftover bytes.
  frameBlocks_.assign(static_cast<std::size_t>(frameSlot_) * cameras.size(), 0);
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const FrameBlock b = frameBlockFor(*cameras[i], plans_[i].viewProjection, plans_[i].shadows,
                                       frame.lighting, shadow_);
    std::memcpy(frameBlocks_.data() + i * static_cast<std::size_t>(frameSlot_), &b, sizeof b);
  }
  const auto frameBytes = static_cast<GLsizeiptr>(frameBlocks_.size());
  glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
  stats_.glCalls +=
      uploadKeepingStorage(GL_UNIFORM_BUFFER, frameBytes_, frameBlocks_.data(), frameBytes);
  stats_.glCalls += 2;

  glEnable(GL_DEPTH_TEST);
  // Clearing depth obeys the depth mask, so it must be on before the shadow map and the targets
  // are cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  stats_.glCalls += 5;
  if (redrawShadow) drawShadows(shadowRange, shadowView);  // cleared even with nothing to cast
  stats_.shadowRedrawn = redrawShadow;
  // Corner cameras due for a redraw go into their own targets before `target` is bound, so it
  // is bound once a frame and drawn in one go, cleared, with the corners' copies: a software
  // rasteriser ends its batch of work at every switch of target.
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const CameraPlan& plan = plans_[i];
    if (plan.cornerIndex < 0 || plan.cached) continue;
    const glm::ivec4 vp = viewportPixels(*cameras[i], framebufferSize);
    if (vp.z <= 0 || vp.w <= 0) continue;
    CornerCache& cache = *corners_[plan.cornerIndex];
    const glm::ivec2 size = cornerSize(vp);
    // Uses the same cornerSize as the check in the planning loop, so the picture passes that check
    // in the following frames.
    cache.target.resize(size);
    glBindFramebuffer(GL_FRAMEBUFFER, cache.target.framebuffer());
    ++stats_.glCalls;
    ++stats_.targetSwitches;
    drawCamera(*cameras[i], plan, frame, framebufferSize, {0, 0, size.x, size.y}, true);
    // Set only after drawing, so a corner skipped for its empty viewport is not taken for a fresh
    // one.
    cache.drawnFrame = frameNumber_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  ++stats_.glCalls;
  if (stats_.targetSwitches > 0) ++stats_.targetSwitches;  // back from the last one
  if (background) {
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    // A scissor box left on would limit the clear to part of the target.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background->r, background->g, background->b, background->a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_.glCalls += 4;
  }

  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const RenderCamera& camera = *cameras[i];
    const CameraPlan& plan = plans_[i];
    const glm::ivec4 vp = viewportPixels(camera, framebufferSize);
    if (vp.z <= 0 || vp.w <= 0) continue;
    if (plan.cornerIndex < 0) {
      drawCamera(camera, plan, frame, framebufferSize, vp, false);
      continue;
    }
    if (plan.cached) ++stats_.cachedCameras;
    // Corners drawn this frame and cached ones both arrive here, at their camera's place in the
    // order, so later cameras still draw over them. The last argument is true when the picture was
    // drawn at a reduced scale.
    corners_[plan.cornerIndex]->target.blitTo(target_, vp, quality_.minimapScale < 0.999f);
    stats_.glCalls += 5;
  }
  // With a mesh's vertex array still bound, a later bind of an index buffer would be recorded in
  // that mesh.
  glBindVertexArray(0);
  glFrontFace(GL_CW);
  stats_.glCalls += 2;
}

// Fills the depth map from the light's side, using the range and view prepared by draw. Only the
// opaque batches of the range are drawn, so blended meshes in it cast nothing.
void ScenePass::drawShadows(const BatchRange& range, const BatchView& view) {
  shadowProgram_->use();
  glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, glm::value_ptr(shadow_.lightViewProjection()));
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_.framebuffer());
  glViewport(0, 0, shadow_.size(), shadow_.size());
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces: thin slabs and open shapes cast too.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves in speckles.
  glPolygonOffset(1.5f, 3.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  stats_.glCalls += 10;
  MeshId bound = kNoMesh;
  const auto& batches = batcher_.batches();
  for (int i = range.firstOpaque; i < range.firstOpaque + range.opaqueCount; ++i) {
    const DrawBatch& b = batches[i];
    const GpuMesh* mesh = meshes_.find(b.mesh);
    if (b.mesh != bound) {
      glBindVertexArray(mesh->vao);
      bound = b.mesh;
      ++stats_.glCalls;
    }
    // GL 3.3 has no instanced draw with a base instance, so the start is handed over as a uniform.
    // A batch with first 40 and count 3 covers instances 40 to 42.
    glUniform1i(shadowBase_, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    stats_.glCalls += 2;
    ++stats_.drawCalls;
    stats_.shadowCasters += b.count;
  }
  // Once the fallback is in use, still objects are already among the batches above, and drawing
  // the merged geometry too would cast them twice.
  if (shadowMergedProgram_ && !fallbackUsed_) {
    shadowMergedProgram_->use();
    glUniformMatrix4fv(shadowMergedMatrix_, 1, GL_FALSE,
                       glm::value_ptr(shadow_.lightViewProjection()));
    stats_.glCalls += 2;
    stats_.shadowCasters += drawMerged(view, true);
  }
  // Runs before the state is put back, so the extra casters share the bound map, the depth offset
  // and the switched-off culling.
  if (shadowExtras_) stats_.shadowCasters += shadowExtras_(view);
  // Colour writes left off would also block the colour clears and draws of the cameras that
  // follow.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  stats_.glCalls += 3;
  ++stats_.targetSwitches;
}

// Draws one camera into the bound framebuffer, within `vp`: the camera's viewport in the shared
// target, or the whole of a corner's own target. Opaque geometry comes first, then the sky in the
// gaps, then the extras and glows, and blended meshes last, since they need everything behind them
// in place.
void ScenePass::drawCamera(const RenderCamera& camera, const CameraPlan& plan,
                           const RenderFrame& frame, glm::ivec2, glm::ivec4 vp, bool ownTarget) {
  glViewport(vp.x, vp.y, vp.z, vp.w);
  // Clears respect the scissor box, which keeps a corner camera from wiping the screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  stats_.glCalls += 3;
  if (camera.clear == ClearFlags::ColourAndDepth) {
    glClearColor(camera.clearColour.r, camera.clearColour.g, camera.clearColour.b,
                 camera.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_.glCalls += 2;
  } else if (camera.clear == ClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
    ++stats_.glCalls;
  }
  (void)ownTarget;
  // Slot 2 starts at 2 * frameSlot_. Only the block itself is bound, without the padding after it.
  glBindBufferRange(GL_UNIFORM_BUFFER, kFrameBinding, frameBuffer_,
                    static_cast<GLintptr>(plan.slot) * frameSlot_, sizeof(FrameBlock));
  ++stats_.glCalls;

  // Every camera of the frame draws with the same variant: one that takes no shadow (a
  // minimap) still uses the shadowed one, its Frame block pointing its lookups past the map.
  // Each program the driver builds holds about a megabyte; the minimap's extra lookups are few.
  unsigned features = 0;
  if (frameShadowed_) {
    features |= kFeatureShadows;
    if (quality_.shadowTaps > 1) features |= kFeatureSoftShadows;
  }
  if (!frame.lighting.points.empty()) features |= kFeaturePoints;
  if (frame.lighting.directional.size() > 1) features |= kFeatureExtraSuns;
  GlProgram* lit = program(features);
  const bool fallback = lit == nullptr;
  GlProgram* chosen = fallback ? plainFallback() : lit;
  // With neither a lit nor a plain program the camera shows just its clear, and the scissor test
  // is still switched off for whoever draws next.
  if (!chosen) {
    glDisable(GL_SCISSOR_TEST);
    stats_.glCalls += 1;
    return;
  }
  GlProgram& p = *chosen;
  p.use();
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
  // Unit 0 is left active because drawBatches and drawMerged bind material textures to whichever
  // unit is current.
  glActiveTexture(GL_TEXTURE0 + kMaterialUnit);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_.glCalls += 8;
  // The lit variants read the camera from the Frame block; the plain program needs the matrix as a
  // uniform.
  if (fallback) {
    glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(plan.viewProjection));
    ++stats_.glCalls;
  }
  drawBatches(p, plan.range.firstOpaque, plan.range.opaqueCount, fallback);
  if (!fallback) {
    // If this variant fails to build, the lit program stays in use for the batches, and from the
    // next frame still objects are batched as well.
    if (GlProgram* merged = program(features | kFeatureMerged)) {
      merged->use();
      glFrontFace(GL_CW);  // baked geometry winds as unmirrored meshes do
      stats_.glCalls += 2;
      const int drawn = drawMerged(plan.view, false);
      stats_.meshesDrawn += drawn;
      stats_.mergedObjects += drawn;
    }
  }
  if (camera.sky && camera.projection == Projection::Perspective && skyProgram_)
    drawSky(camera, plan.viewProjection);
  // The extras get the same feature bits as the meshes, and the number they return counts as
  // meshes drawn.
  if (extras_) stats_.meshesDrawn += extras_(camera, plan.view, features);
  HaloPass* halos = halosFor(frame.lighting);
  if (halos && halos->draw(camera, plan.viewProjection, frame.lighting) > 0) {
    ++stats_.drawCalls;
    stats_.glCalls += 14;
  }
  if (plan.range.blendedCount > 0) {
    // The merged geometry, sky, extras and glows may have switched programs since the opaque
    // batches.
    p.use();
    glEnable(GL_BLEND);
    // Alpha has factors of its own to keep the target's coverage right. Alpha 0.5 over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA for both would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones in front, but do not write depth and so
    // cannot cut out each other.
    glDepthMask(GL_FALSE);
    drawBatches(p, plan.range.firstBlended, plan.range.blendedCount, fallback);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.glCalls += 6;
  }
  glDisable(GL_SCISSOR_TEST);
  ++stats_.glCalls;
}

// Draws batches first to first + count - 1 with `p`, which must already be in use. Mesh, texture
// and winding are changed only where they differ from the batch before.
void ScenePass::drawBatches(GlProgram& p, int first, int count, bool fallback) {
  const auto& batches = batcher_.batches();
  const auto& instances = batcher_.instances();
  const GLint base = fallback ? -1 : p.uniform("uBase");
  MeshId boundMesh = kNoMesh;
  GLuint boundTexture = ~0u;
  // Neither 0 nor 1, so the first batch always sets its winding; the mesh and texture trackers
  // start at unused values for the same reason.
  int frontFace = -1;
  for (int i = first; i < first + count; ++i) {
    const DrawBatch& b = batches[i];
    const GpuMesh* mesh = meshes_.find(b.mesh);
    if (b.mesh != boundMesh) {
      glBindVertexArray(mesh->vao);
      boundMesh = b.mesh;
      ++stats_.glCalls;
    }
    GLuint texture = b.texture != kNoTexture ? textures_.glName(b.texture) : 0;
    // Meshes without a texture, or whose texture has no GL name, use the white pixel, so one
    // shader serves both kinds.
    if (texture == 0) texture = whiteTexture_;
    if (texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      boundTexture = texture;
      ++stats_.glCalls;
    }
    if (frontFace != static_cast<int>(b.mirrored)) {
      // Mirroring reverses the order of a triangle's corners; without this switch, back-face
      // culling would remove the visible side.
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
      frontFace = b.mirrored;
      ++stats_.glCalls;
    }
    stats_.meshesDrawn += b.count;
    if (!fallback) {
      glUniform1i(base, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
      stats_.glCalls += 2;
      ++stats_.drawCalls;
      continue;
    }
    // The plain shader has no instance buffer: one draw per instance.
    for (int k = 0; k < b.count; ++k) {
      // An instance takes kInstanceTexels vectors: the first four are the columns of its model
      // matrix and the fifth is its colour. With first 10 and k 2, reading starts at 12 *
      // kInstanceTexels.
      const glm::vec4* d = &instances[static_cast<std::size_t>((b.first + k) * kInstanceTexels)];
      const glm::mat4 model(d[0], d[1], d[2], d[3]);
      glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
      glUniform4fv(p.uniform("uColour"), 1, glm::value_ptr(d[4]));
      glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      stats_.glCalls += 3;
      ++stats_.drawCalls;
    }
  }
}

// Draws the still geometry a view can see and returns how many objects that was. The caller must
// have the matching merged program in use and the face state set, as neither is touched here.
int ScenePass::drawMerged(const BatchView& view, bool shadowPass) {
  const Frustum frustum(view.viewProjection);
  const auto& materials = still_.materials();
  int objects = 0;
  for (std::size_t m = 0; m < materials.size(); ++m) {
    const StaticMaterial& material = materials[m];
    // A material is skipped when none of its layers are in the camera's mask.
    if ((material.layers & view.mask) == 0 || material.chunks.empty()) continue;
    if (shadowPass && !material.castsShadow) continue;
    // Room for every chunk as a range of its own, made the first time the material is drawn:
    // a view that sees more chunks than before grows nothing.
    if (mergedCounts_.capacity() < material.chunks.size()) {
      mergedCounts_.reserve(material.chunks.size());
      mergedOffsets_.reserve(material.chunks.size());
    }
    // Fills one index count and one offset per range to draw, and adds what it leaves out to the
    // culled total.
    objects += still_.gather(static_cast<int>(m), view, frustum, mergedCounts_, mergedOffsets_,
                             stats_.culled);
    if (mergedCounts_.empty()) continue;
    glBindVertexArray(material.vao);
    // The shadow map stores depth alone, so no material texture is needed.
    if (!shadowPass) {
      GLuint texture = material.texture != kNoTexture ? textures_.glName(material.texture) : 0;
      glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
      ++stats_.glCalls;
    }
    // One call draws all the gathered ranges, which works because they share a vertex array and a
    // texture.
    multiDrawElements(GL_TRIANGLES, mergedCounts_.data(), GL_UNSIGNED_INT, mergedOffsets_.data(),
                      static_cast<GLsizei>(mergedCounts_.size()));
    stats_.glCalls += 2;
    ++stats_.drawCalls;
  }
  return objects;
}

// Fills the background with a gradient built from the camera's clear colour. The inverse matrix
// lets the shader get from screen positions back to directions in the world.
void ScenePass::drawSky(const RenderCamera& camera, const glm::mat4& viewProjection) {
  skyProgram_->use();
  const glm::vec3 horizon(camera.clearColour);
  // The blue is scaled by the horizon's own blue, so a dark horizon gets a dark sky above. A
  // horizon of (0.6, 0.7, 0.9) scales it by 1.0, and the mix gives about (0.38, 0.54, 0.85).
  const glm::vec3 zenith =
      glm::mix(horizon, glm::vec3(0.20f, 0.40f, 0.80f) * (horizon.b + 0.1f), 0.55f);
  glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(sky_.eye, 1, glm::value_ptr(camera.position));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(sky_.zenith, 1, glm::value_ptr(zenith));
  // Only where the depth buffer is still clear.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // A core context refuses to draw without a vertex array, even when no attributes are read.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The blended pass and the next camera's depth clear rely on the mask and depth test being back
  // as they were.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  stats_.glCalls += 11;
  ++stats_.drawCalls;
}

}  // namespace kb
