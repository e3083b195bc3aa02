// The engine's drawing service: each frame it turns the active cameras, mesh and sprite
// renderers and lights of the scene into a RenderFrame, adds the interface overlay, keeps the
// frame for tests, and draws it when a real Renderer is attached. Headless it only builds.
#pragma once
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/geometry/meshes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay_texts.h"
#include "platform/render/render_types.h"

namespace kb {

class Camera;
class Engine;
class FontLibrary;
class GameObject;
class Renderer;
class RenderResources;
class SpriteRenderer;

// Appends the interface's overlay for a framebuffer of this size; fonts measure text (null
// when no font could be loaded).
using OverlaySource = std::function<void(glm::vec2 framebufferSize, const FontLibrary* fonts,
                                         std::vector<OverlayItem>& out)>;

// What each draw of the last frame came from, index for index with RenderFrame::draws.
struct DrawSource {
  const GameObject* object = nullptr;
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  std::string texture;  // texture name, or the sprite's name for sprites
  bool sprite = false;
};

// Makes the mesh of "file#node" (a model of assets/models), or nothing after one error line.
using ModelMeshSource = std::optional<MeshData> (*)(Engine& engine, const std::string& model);
ModelMeshSource& modelMeshSource();

class RenderSystem : public EngineSystem {
 public:
  static constexpr glm::ivec2 kDefaultFramebuffer{1280, 720};

  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Draw with this renderer from now on (it must outlive the attachment); textures and
  // sprites come from assetDir. Null detaches.
  void attachRenderer(Renderer* renderer, const std::filesystem::path& assetDir);
  Renderer* renderer() const { return renderer_; }
  // Screenshot runs build every frame but draw only the last.
  void setDrawing(bool drawing) { drawing_ = drawing; }

  // The size frames are built for: the window's drawable size, or kDefaultFramebuffer.
  void setFramebufferSize(glm::ivec2 size) { framebufferSize_ = size; }
  glm::ivec2 framebufferSize() const { return framebufferSize_; }
  // The player's fixed render scale (0.5..1), or 0 to let the frame rate choose it.
  void setFixedScale(float scale) { fixedScale_ = scale; }
  float fixedScale() const { return fixedScale_; }

  void setOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }
  // A mesh built in code (a car body, a shop sign), drawn by MeshRenderers whose meshName is
  // `name`; uploaded when first drawn. Register before the first frame that draws it.
  void registerMesh(const std::string& name, MeshData mesh);
  const MeshData* registeredMesh(const std::string& name) const;
  // The mesh a MeshRenderer's `model` names, made on first use by the model source (installed
  // by the model loader); null when there is none or it cannot be made (said once).
  const MeshData* modelMesh(const std::string& model);
  // The texture of a picture in assets/sprites, for the interface's images; none headless.
  TextureId spriteTexture(const std::string& name);

  void render(Engine&) override;
  int order() const override { return 100; }  // after the other systems' drawing work
  bool runsWhileCovered() const override { return true; }

  // Builds (and keeps) the frame the scene shows now.
  const RenderFrame& buildFrame();
  const RenderFrame& lastFrame() const { return frame_; }
  // The text buffers of the last frame's overlay, for the overlay's sources to reuse.
  OverlayTexts& overlayTexts() { return overlayTexts_; }
  const std::vector<DrawSource>& lastSources() const { return sources_; }

  // For MeshRenderer: keep a draw for this mesh from now on, build it again in the next
  // frame, or drop it. Skinned bodies keep none: they are built every frame.
  // KB_CHECK_KEPT_DRAWS=1 in the environment (the tests set it): every frame, each kept draw is
  // compared with one built afresh, and a mesh whose fields changed without changed() stops the
  // program with its name, so no writer can leave a stale draw unnoticed.
  void addMesh(MeshRenderer& m);
  void queueMesh(MeshRenderer& m);
  void removeMesh(MeshRenderer& m);

  // Whether the sprite's quad lies in the view of any active, enabled camera that sees its layer.
  static bool spriteVisible(Engine& engine, const SpriteRenderer& sprite,
                            glm::ivec2 framebufferSize);

 private:
  void reserveDraws();
  const std::string* modelMeshName(const std::string& model);
  void addCameras();
  void settleStillMeshes();
  void queueAllMeshes();
  void fillDraw(const MeshRenderer& m, MeshDraw& d, bool withModel = true);
  void checkKeptDraws();
  void addBodies();
  void addSprites();
  void addLights();
  void addOverlay();
  void addSource(const GameObject& object, PrimitiveMesh mesh, const std::string& texture,
                 bool sprite);
  const FontLibrary* fonts();

  Engine& engine_;
  Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderResources> resources_;
  std::unique_ptr<FontLibrary> headlessFonts_;
  bool triedHeadlessFonts_ = false;
  std::size_t overlayMost_ = 0;  // the most overlay items a frame has had
  bool drawing_ = true;
  glm::ivec2 framebufferSize_ = kDefaultFramebuffer;
  float fixedScale_ = 0.0f;
  OverlaySource overlaySource_;
  RenderFrame frame_;
  OverlayTexts overlayTexts_;
  std::vector<DrawSource> sources_;
  std::size_t sourceCount_ = 0;
  static constexpr std::size_t kMinDrawRoom = 256;
  bool drawsReserved_ = false;
  std::vector<const Camera*> cameras_;
  // The meshes whose kept draws open frame_.draws (and sources_), index for index; null marks
  // a dropped one until the next frame closes the gap. Then the meshes to build again.
  std::vector<MeshRenderer*> kept_;
  std::vector<std::size_t> dropped_;
  std::vector<MeshRenderer*> queued_;
  bool checkKept_ = false;
  glm::vec4 sky_{0.56f, 0.77f, 0.91f, 1.0f};
  std::map<std::string, MeshData> meshes_;
  // By model name: its mesh's name ("model:<model>"), empty when it could not be made.
  std::map<std::string, std::string> modelMeshes_;
};

}  // namespace kb
