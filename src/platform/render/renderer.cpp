#include "platform/render/renderer.h"

#include <algorithm>
#include <iostream>

#include "platform/render/gl_api.h"
#include "platform/render/mesh_store.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/overlay_pass.h"
#include "platform/render/scene_pass.h"
#include "platform/render/skinned_pass.h"
#include "platform/render/text_cache.h"

namespace kb {

Renderer::Renderer(const FontPaths& fonts, RendererOptions options)
    : errors_(options.errors
                  ? std::move(options.errors)
                  : [](const std::string& m) { std::cerr << "kerbside: " << m << "\n"; }),
      fonts_(fonts),
      meshes_(std::make_unique<MeshStore>()),
      text_(std::make_unique<TextCache>(fonts_, textures_)),
      scene_(std::make_unique<ScenePass>(*meshes_, textures_, errors_,
                                         std::move(options.sceneFragmentOverride))),
      skinned_(std::make_unique<SkinnedPass>(errors_)),
      overlay_(std::make_unique<OverlayPass>(textures_, *text_, fonts_)),
      sceneTarget_(std::make_unique<OffscreenTarget>(scene_->copyPrograms())),
      software_(options.software) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &windowSamples_);
  for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                      Primitive::Plane, Primitive::Quad}) {
    primitives_[static_cast<std::size_t>(p)] = meshes_->upload(makePrimitive(p));
  }
}

// Text lines hold textures, so the cache goes before the texture store.
Renderer::~Renderer() {
  overlay_.reset();
  text_.reset();
}

MeshId Renderer::primitive(Primitive p) const {
  return primitives_[static_cast<std::size_t>(p)];
}
MeshId Renderer::uploadMesh(const MeshData& mesh) {
  return meshes_->upload(mesh);
}
void Renderer::releaseMesh(MeshId id) {
  meshes_->release(id);
}
MeshId Renderer::uploadMeshOrBox(const MeshData& mesh, const std::string& name) {
  try {
    return meshes_->upload(mesh);
  } catch (const std::exception& e) {
    errors_("mesh \"" + name + "\" is drawn as a box: " + e.what());
    return primitive(Primitive::Box);
  }
}

void Renderer::setQuality(const RenderQuality& quality) {
  textures_.setAnisotropy(quality.anisotropy);
  scene_->setQuality(quality);
}
void Renderer::setRenderScale(float scale) {
  scene_->setRenderScale(scale);
}
void Renderer::setShadowsShed(bool shed) {
  scene_->setShadowsShed(shed);
}
const RenderQuality& Renderer::quality() const {
  return scene_->quality();
}
bool Renderer::usingFallbackShader() const {
  return scene_->usingFallback();
}

TextureId Renderer::loadTexture(const std::string& path, const TextureOptions& options) {
  return textures_.load(path, options);
}
TextureId Renderer::createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                                  const TextureOptions& options) {
  return textures_.create(width, height, rgba, options);
}
void Renderer::updateTexture(TextureId id, const std::vector<std::uint8_t>& rgba) {
  textures_.update(id, rgba);
}
void Renderer::releaseTexture(TextureId id) {
  textures_.release(id);
}
glm::ivec2 Renderer::textureSize(TextureId id) const {
  return textures_.size(id);
}

glm::ivec2 Renderer::measureText(const std::string& text, float size, bool bold, float wrapWidth) {
  return fonts_.measureText(text, size, bold, wrapWidth);
}

int Renderer::programCount() const {
  // The overlay builds its one program up front; the 3D view's copy shares the scene pass's.
  return scene_->programs() + skinned_->programs() + 1;
}

void Renderer::render(const RenderFrame& frame, glm::ivec2 framebufferSize) {
  stats_ = {};
  if (framebufferSize.x <= 0 || framebufferSize.y <= 0) return;  // minimised window
  glDepthMask(GL_TRUE);
  const glm::vec4& bg = frame.backgroundColour;
  const float scale = scene_->quality().renderScale;
  const bool filterEdges = scene_->quality().edgeFilter && windowSamples_ == 0;
  // The edge filter works on the copy of the 3D view, so it draws through the target too.
  const bool scaled = (scale < 0.999f || filterEdges) && !frame.cameras.empty();

  cameraOrder_.clear();
  for (const RenderCamera& camera : frame.cameras) cameraOrder_.push_back(&camera);
  // Insertion sort: stable, so cameras of equal depth keep the order they were listed in, and
  // it needs no scratch memory (std::stable_sort allocates a buffer).
  for (std::size_t i = 1; i < cameraOrder_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
      std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
  // Characters are drawn inside each camera's pass, after its solid geometry and before what
  // is see-through, and into the shadow map after the meshes that cast.
  scene_->setCameraExtras(
      [this, &frame](const RenderCamera& camera, const BatchView& view, unsigned features) {
        return skinned_->drawCamera(camera, view, features, frame);
      });
  scene_->setShadowExtras(
      [this, &frame](const BatchView& view) { return skinned_->drawShadows(view, frame); });
  // The 3D view at a fraction of the window's pixels, scaled up into it; the overlay below is
  // drawn at full size. The copy covers the whole window and the overlay does not test depth,
  // so the window itself is not cleared: that would only cost a pass over every pixel.
  if (scaled) {
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(framebufferSize) * scale), glm::ivec2(1));
    sceneTarget_->resize(size);
    scene_->draw(cameraOrder_, frame, size, sceneTarget_->framebuffer(), &bg);
    // At exactly half size every view pixel becomes a 2x2 block of the window: copied without
    // blending neighbours it stays as sharp as it can be, and a software rasteriser's copy
    // costs little more than half of a smooth one (this is the slowest machines' scale).
    const bool doubled = size * 2 == framebufferSize;
    sceneTarget_->blitTo(0, {0, 0, framebufferSize.x, framebufferSize.y}, !doubled || filterEdges,
                         filterEdges);
  } else {
    scene_->draw(cameraOrder_, frame, framebufferSize, 0, &bg);
  }
  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  const ScenePassStats& s = scene_->stats();
  stats_.camerasDrawn = static_cast<int>(cameraOrder_.size());
  stats_.meshesDrawn = s.meshesDrawn;
  stats_.sceneDrawCalls = s.drawCalls;
  stats_.sceneGlCalls = s.glCalls;
  stats_.culled = s.culled;
  stats_.shadowCasters = s.shadowCasters;
  stats_.mergedObjects = s.mergedObjects;
  // The scene pass counts its binds; the copy goes back to the window.
  stats_.targetSwitches = s.targetSwitches + (scaled ? 1 : 0);
  stats_.fullWindowPasses = scaled ? 1 : 0;
  stats_.overlayBatches = overlay_->draw(frame.overlay, framebufferSize);
  text_->endFrame();
  stats_.cachedTextLines = text_->size();
}

}  // namespace kb
