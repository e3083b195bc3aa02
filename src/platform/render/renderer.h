// The OpenGL 3.3 renderer: owns meshes, textures and fonts, and draws a RenderFrame
// (cameras in depth order, then the 2D overlay) into the current default framebuffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/meshes.h"
#include "platform/render/font_library.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_types.h"
#include "platform/render/texture_store.h"

namespace kb {

class MeshStore;
class TextCache;
class ScenePass;
class OverlayPass;
class OffscreenTarget;
class SkinnedPass;

struct RenderStats {
  int camerasDrawn = 0;
  int meshesDrawn = 0;     // summed over cameras
  int overlayBatches = 0;  // draw calls of the overlay
  int sceneDrawCalls = 0;  // instanced draws of meshes, shadow map and sky
  int sceneGlCalls = 0;    // GL calls of the scene pass
  int culled = 0;          // draws left out by frustum or distance, summed over views
  int shadowCasters = 0;
  int mergedObjects = 0;  // of meshesDrawn, drawn from merged still geometry
  // Binds of another render target, and passes over the whole window before the overlay (the
  // copy of a scaled 3D view): each costs a software rasteriser a flush or a full pass.
  int targetSwitches = 0;
  int fullWindowPasses = 0;
  std::size_t cachedTextLines = 0;
};

struct RendererOptions {
  // Where one-line errors go (a shader a driver refuses, ...); empty: standard error.
  std::function<void(const std::string&)> errors;
  // Replaces the lit scene shader's fragment source; for checking the fallback.
  std::string sceneFragmentOverride;
  // Drawing on a software rasteriser: the quality presets it gets are the ones made for it.
  bool software = false;
};

class Renderer {
 public:
  // Needs a current GL 3.3 core context (a Window) for its whole life, and must be
  // destroyed before that context. Throws FontError or std::runtime_error on failure.
  explicit Renderer(const FontPaths& fonts, RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The built-in primitives (see meshes.h for sizes), uploaded at construction.
  MeshId primitive(Primitive primitive) const;
  MeshId uploadMesh(const MeshData& mesh);
  void releaseMesh(MeshId id);
  // As uploadMesh, but a mesh that cannot be used (out-of-range indices, ...) is reported
  // once, naming it, and drawn as the unit box.
  MeshId uploadMeshOrBox(const MeshData& mesh, const std::string& name);

  // Shadow-map size, draw distance, texture filtering, minimap rate (see render_quality.h).
  void setQuality(const RenderQuality& quality);
  const RenderQuality& quality() const;
  // The preset of that level for this renderer (see RenderQuality::preset).
  RenderQuality preset(QualityLevel level) const { return RenderQuality::preset(level, software_); }
  // The 3D view's share of the window's pixels from the next frame (clamped to 0.25..1),
  // leaving the rest of the quality as it is; setQuality puts back the preset's.
  void setRenderScale(float scale);
  // Drops the sun's shadows while set, for a machine that cannot hold its frame rate at the
  // lowest scale (see DynamicResolution::shed); setQuality leaves it as it is.
  void setShadowsShed(bool shed);
  // Reports a problem through the options' error sink.
  void reportError(const std::string& message) const { errors_(message); }
  // True once a scene shader failed to build and plain colours draw instead.
  bool usingFallbackShader() const;

  TextureId loadTexture(const std::string& path, const TextureOptions& options = {});
  TextureId createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                          const TextureOptions& options = {});
  void updateTexture(TextureId id, const std::vector<std::uint8_t>& rgba);
  void releaseTexture(TextureId id);
  glm::ivec2 textureSize(TextureId id) const;

  // Same measurement the overlay uses when it lays text out.
  glm::ivec2 measureText(const std::string& text, float size, bool bold = false,
                         float wrapWidth = 0.0f);
  FontLibrary& fonts() { return fonts_; }

  // Draws the frame into the default framebuffer of the given pixel size (the window's
  // drawableSize()). Does not swap.
  void render(const RenderFrame& frame, glm::ivec2 framebufferSize);
  const RenderStats& lastStats() const { return stats_; }
  // GL programs built so far and held, by every pass: each costs the driver memory (about a
  // megabyte on a software rasteriser), so they are built when first needed.
  int programCount() const;

 private:
  std::function<void(const std::string&)> errors_;
  FontLibrary fonts_;
  TextureStore textures_;
  std::unique_ptr<MeshStore> meshes_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<SkinnedPass> skinned_;
  std::unique_ptr<OverlayPass> overlay_;
  std::unique_ptr<OffscreenTarget> sceneTarget_;
  std::array<MeshId, 6> primitives_{};
  std::vector<const RenderCamera*> cameraOrder_;
  bool software_ = false;
  int windowSamples_ = 0;  // of the window's framebuffer
  RenderStats stats_;
};

}  // namespace kb
