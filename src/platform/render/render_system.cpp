#include "platform/render/render_system.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/font_library.h"
#include "platform/render/light.h"
#include "platform/render/render_resources.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace kb {

namespace {

const RenderSettings* settingsOf(Engine& engine) {
  const RenderSettings* best = nullptr;
  engine.forEachActive<RenderSettings>([&](RenderSettings* s) {
    // Strictly greater, so among equal priorities the first one visited wins.
    if (!best || s->priority > best->priority) best = s;
  });
  return best;
}

// The sprite's quad, turned to face `facing` when it is a billboard.
glm::mat4 spriteModel(const SpriteRenderer& s, const glm::quat* facing) {
  const glm::vec3 size(s.size, 1.0f);
  if (s.billboard && facing) {
    // Keeps the sprite's position and world scale but replaces its rotation; a size of 2 by 1
    // under scale 3 is drawn 6 by 3.
    const Transform& t = s.transform();
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(*facing) *
           glm::scale(glm::mat4(1.0f), t.lossyScale() * size);
  }
  return s.transform().worldMatrix() * glm::scale(glm::mat4(1.0f), size);
}

std::array<glm::vec3, 4> quadCorners(const glm::mat4& model) {
  std::array<glm::vec3, 4> out;
  const glm::vec2 local[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(model * glm::vec4(local[i], 0.0f, 1.0f));
  return out;
}

}  // namespace

// Only the variable's presence counts, not its value.
RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine), checkKept_(std::getenv("KB_CHECK_KEPT_DRAWS") != nullptr) {}
RenderSystem::~RenderSystem() {
  // Detaches the meshes, which would otherwise keep a pointer to this system; removeMesh only
  // nulls slots, so the loop stays valid.
  for (MeshRenderer* m : kept_)
    if (m) removeMesh(*m);
}

void RenderSystem::attachRenderer(Renderer* renderer, const std::filesystem::path& assetDir) {
  renderer_ = renderer;
  // The resources hold a reference to the renderer they were made for, so they cannot outlast a
  // change of renderer.
  resources_.reset();
  if (renderer_)
    resources_ = std::make_unique<RenderResources>(*renderer_, assetDir, engine_.log());
  queueAllMeshes();  // their mesh and texture ids belong to the resources
}

void RenderSystem::render(Engine&) {
  buildFrame();
  if (renderer_ && drawing_) renderer_->render(frame_, framebufferSize_);
}

const RenderFrame& RenderSystem::buildFrame() {
  // Emptied, not replaced: the lists keep their space from frame to frame. Kept mesh draws
  // open frame_.draws; what follows them is built again each frame.
  frame_.cameras.clear();
  frame_.skinned.clear();
  frame_.boneMatrices.clear();
  frame_.lighting.directional.clear();
  frame_.lighting.points.clear();
  frame_.lighting.ambient = Lighting{}.ambient;
  frame_.backgroundColour = RenderFrame{}.backgroundColour;
  overlayTexts_.recycle(frame_.overlay);
  settleStillMeshes();
  sourceCount_ = kept_.size();
  const RenderSettings* settings = settingsOf(engine_);
  if (settings) {
    sky_ = settings->skyColor.vec();
    frame_.backgroundColour = settings->backgroundColor.vec();
  } else {
    sky_ = RenderSettings{}.skyColor.vec();
  }
  addCameras();
  addBodies();
  addSprites();
  addLights();
  if (settings) settings->applyTo(frame_.lighting);
  addOverlay();
  sources_.resize(sourceCount_);
  reserveDraws();
  return frame_;
}

void RenderSystem::reserveDraws() {
  // Sized once, from the first frame that draws anything, with room for the scene to get
  // busier (cars and people coming into view): a steady frame never grows the lists.
  if (drawsReserved_ || sourceCount_ == 0) return;
  drawsReserved_ = true;
  const std::size_t room = std::max<std::size_t>(2 * sourceCount_, kMinDrawRoom);
  sources_.reserve(room);
  frame_.draws.reserve(room);
}

void RenderSystem::addCameras() {
  cameras_.clear();
  engine_.forEachActive<Camera>([&](Camera* c) { cameras_.push_back(c); });
  // Insertion sort by depth: stable, and no scratch buffer.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // The order is ascending, so the front camera has the lowest depth; depths 2, 0, 1 become 0, 2,
  // 1 and then 0, 1, 2.
  for (const Camera* c : cameras_) frame_.cameras.push_back(renderCameraOf(*c, sky_));
}

void RenderSystem::addSource(const GameObject& object, PrimitiveMesh mesh,
                             const std::string& texture, bool sprite) {
  // Filled in place, so texture names keep their buffers.
  if (sourceCount_ == sources_.size()) sources_.emplace_back();
  DrawSource& s = sources_[sourceCount_++];
  s.object = &object;
  s.mesh = mesh;
  s.texture.assign(texture);
  s.sprite = sprite;
}

void RenderSystem::addMesh(MeshRenderer& m) {
  // A body follows its animator's pose, so it is built every frame (addBodies).
  if (m.system_ || dynamic_cast<SkinnedMeshRenderer*>(&m)) return;
  m.system_ = this;
  m.slot_ = static_cast<int>(kept_.size());
  kept_.push_back(&m);
  m.transform().addListener(m);
  queueMesh(m);
}

void RenderSystem::queueMesh(MeshRenderer& m) {
  // The flag keeps a mesh in the list once, however often it changes between frames.
  if (m.queued_) return;
  m.queued_ = true;
  queued_.push_back(&m);
}

void RenderSystem::removeMesh(MeshRenderer& m) {
  if (m.system_ != this) return;
  m.transform().removeListener(m);
  // queued_ holds bare pointers; a removed mesh left in it would still be dereferenced by
  // settleStillMeshes.
  if (m.queued_) std::erase(queued_, &m);
  // The slot is only emptied here, so the other meshes keep their indices until settleStillMeshes
  // closes the gap.
  kept_[static_cast<std::size_t>(m.slot_)] = nullptr;
  dropped_.push_back(static_cast<std::size_t>(m.slot_));
  m.system_ = nullptr;
  m.slot_ = -1;
  m.queued_ = false;
}

void RenderSystem::queueAllMeshes() {
  for (MeshRenderer* m : kept_)
    if (m) queueMesh(*m);
}

// Closes the gaps dropped meshes left (the last kept draw moves into each), then builds again
// the draws of the meshes that moved or changed.
void RenderSystem::settleStillMeshes() {
  // Meshes added since the last frame have no draw yet.
  if (frame_.draws.size() < kept_.size()) frame_.draws.resize(kept_.size());
  if (sources_.size() < kept_.size()) sources_.resize(kept_.size());
  // From the highest gap down, so the last kept draw is never a gap itself.
  std::sort(dropped_.begin(), dropped_.end(), std::greater<>());
  // With A, B, C, D kept and slots 1 and 3 dropped, 3 goes first and is simply popped, then C
  // moves into 1. In the other order slot 1 would receive the null from slot 3, and setting its
  // slot_ would dereference it.
  for (std::size_t i : dropped_) {
    const std::size_t last = kept_.size() - 1;
    if (i != last) {
      kept_[i] = kept_[last];
      kept_[i]->slot_ = static_cast<int>(i);
      frame_.draws[i] = frame_.draws[last];
      std::swap(sources_[i], sources_[last]);  // swapped, so names keep their buffers
    }
    kept_.pop_back();
  }
  dropped_.clear();
  frame_.draws.resize(kept_.size());
  // Done after the gaps are closed, because slot_ may just have changed. A new mesh's slot can
  // hold one of last frame's sprite draws until it is overwritten here, so addMesh must queue it.
  for (MeshRenderer* m : queued_) {
    m->queued_ = false;
    const auto slot = static_cast<std::size_t>(m->slot_);
    fillDraw(*m, frame_.draws[slot]);
    DrawSource& s = sources_[slot];
    s.object = &m->gameObject();
    s.mesh = m->mesh;
    s.texture.assign(m->texture);
    s.sprite = false;
  }
  queued_.clear();
  if (checkKept_) checkKeptDraws();
}

// Builds every kept draw afresh and aborts at the first difference, which means a mesh changed
// without being queued. It needs the gaps closed first, as it dereferences each slot.
void RenderSystem::checkKeptDraws() {
  MeshDraw fresh;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    fillDraw(*kept_[i], fresh);
    const MeshDraw& kept = frame_.draws[i];
    // Texture names are compared as well as draws, because two textures that failed to load share
    // one id.
    if (fresh.key == kept.key && drawsAlike(fresh, kept) &&
        sources_[i].texture == kept_[i]->texture && sources_[i].mesh == kept_[i]->mesh)
      continue;
    std::fprintf(stderr, "kept draw of \"%s\" is stale: its mesh changed without changed()\n",
                 kept_[i]->gameObject().name.c_str());
    std::abort();
  }
}

void RenderSystem::fillDraw(const MeshRenderer& m, MeshDraw& d, bool withModel) {
  d = MeshDraw{};
  d.key = reinterpret_cast<std::uintptr_t>(&m);
  d.model = m.transform().worldMatrix();
  d.colour = m.color.vec();
  d.textureOffset = m.textureOffset;
  d.textureScale = m.textureScale;
  d.uvMode = m.uvMode;
  d.castsShadow = m.castShadows;
  d.unlit = m.unlit;
  d.layers = layerBit(m.layer);
  if (resources_) {
    if (withModel && !m.model.empty()) {
      // The mesh's name is kept with the model: a moving model's draw builds no string.
      const std::string* name = modelMeshName(m.model);
      d.mesh = name ? resources_->namedMesh(*name, registeredMesh(*name)) : kNoMesh;
    } else {
      d.mesh = m.meshName.empty() ? resources_->mesh(m.mesh)
                                  : resources_->namedMesh(m.meshName, registeredMesh(m.meshName));
    }
    d.texture = resources_->texture(m.texture);
  }
}

// Bodies with a pose to follow are skinned draws; one without draws its primitive.
void RenderSystem::addBodies() {
  engine_.forEachActive<SkinnedMeshRenderer>([&](SkinnedMeshRenderer* b) {
    if (b->appendTo(frame_, renderer_ != nullptr)) return;
    fillDraw(*b, frame_.draws.emplace_back(), false);  // its model is a look, not a mesh
    addSource(b->gameObject(), b->mesh, b->texture, false);
  });
}

void RenderSystem::addSprites() {
  // Billboards face the first camera, even when there are several. With no camera they keep their
  // own rotation.
  const glm::quat* facing = frame_.cameras.empty() ? nullptr : &frame_.cameras.front().rotation;
  engine_.forEachActive<SpriteRenderer>([&](SpriteRenderer* s) {
    if (s->sprite.empty()) return;
    MeshDraw d;
    d.model = spriteModel(*s, facing);
    d.colour = s->color.vec() * s->sprite.color.vec();
    // Pictures have transparent edges: keep them in the blended pass.
    d.colour.a = std::min(d.colour.a, 0.999f);
    d.unlit = true;
    d.layers = layerBit(s->layer);
    if (resources_) {
      d.mesh = resources_->mesh(PrimitiveMesh::Quad);
      d.texture = resources_->sprite(s->sprite.name);
    }
    frame_.draws.push_back(d);
    addSource(s->gameObject(), PrimitiveMesh::Quad, s->sprite.name, true);
  });
}

void RenderSystem::addLights() {
  engine_.forEachActive<Light>([&](Light* l) {
    const glm::vec3 colour = glm::vec3(l->color.vec());
    if (l->type == LightType::Directional) {
      frame_.lighting.directional.push_back({l->transform().forward(), colour, l->intensity});
    } else {
      frame_.lighting.points.push_back(
          {l->transform().position(), colour, l->intensity, l->range, l->halo});
    }
  });
}

void RenderSystem::addOverlay() {
  if (overlaySource_) overlaySource_(glm::vec2(framebufferSize_), fonts(), frame_.overlay);
  // The interface shows more than ever before (a label typed in, a panel sliding into view):
  // something happened, and this frame makes the room the coming ones reuse.
  if (frame_.overlay.size() > overlayMost_) {
    overlayMost_ = frame_.overlay.size();
    overlayTexts_.reserve(overlayMost_);
    engine_.noteChange();
  }
}

const FontLibrary* RenderSystem::fonts() {
  if (renderer_) return &renderer_->fonts();
  if (!triedHeadlessFonts_) {
    // Set before the attempt, so a failure is logged once and later calls return null without
    // trying again.
    triedHeadlessFonts_ = true;
    try {
      headlessFonts_ = std::make_unique<FontLibrary>(
          FontPaths::inAssets(engine_.service<AssetDirectory>().root.string()));
    } catch (const std::exception& e) {
      engine_.log().error(std::string("interface text cannot be measured: ") + e.what());
    }
  }
  return headlessFonts_.get();
}

bool RenderSystem::spriteVisible(Engine& engine, const SpriteRenderer& sprite,
                                 glm::ivec2 framebufferSize) {
  const glm::vec4 noSky(0.0f);
  const LayerMask layer = layerBit(sprite.layer);
  bool seen = false;
  engine.forEachActive<Camera>([&](Camera* c) {
    // Returning from the lambda does not end the walk, so the remaining cameras are skipped here
    // once one sees the sprite.
    if (seen) return;
    const RenderCamera view = renderCameraOf(*c, noSky);
    if ((view.cullingMask & layer) == 0) return;
    // A billboard is turned to the camera under test, not to the first one as in addSprites.
    const auto corners = quadCorners(spriteModel(sprite, &view.rotation));
    seen = hullInFrustum(view, framebufferSize, corners);
  });
  return seen;
}

}  // namespace kb

namespace kb {

void RenderSystem::registerMesh(const std::string& name, MeshData mesh) {
  meshes_[name] = std::move(mesh);
  queueAllMeshes();
}

ModelMeshSource& modelMeshSource() {
  static ModelMeshSource source = nullptr;
  return source;
}

const std::string* RenderSystem::modelMeshName(const std::string& model) {
  auto made = modelMeshes_.find(model);
  if (made == modelMeshes_.end()) {
    std::optional<MeshData> mesh;
    if (ModelMeshSource source = modelMeshSource()) mesh = source(engine_, model);
    std::string name = mesh ? "model:" + model : std::string();
    if (mesh) meshes_[name] = std::move(*mesh);
    made = modelMeshes_.emplace(model, std::move(name)).first;
  }
  return made->second.empty() ? nullptr : &made->second;
}

const MeshData* RenderSystem::modelMesh(const std::string& model) {
  const std::string* name = modelMeshName(model);
  return name ? registeredMesh(*name) : nullptr;
}

const MeshData* RenderSystem::registeredMesh(const std::string& name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : &it->second;
}

TextureId RenderSystem::spriteTexture(const std::string& name) {
  // Shares the cache used by addSprites, so a picture shown in both places is loaded once.
  return renderer_ && resources_ && !name.empty() ? resources_->sprite(name) : kNoTexture;
}

}  // namespace kb
