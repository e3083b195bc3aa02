#include "platform/render/render_system.h"

#include <algorithm>
#include <array>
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
#include "platform/render/sprite_renderer.h"
#include "platform/ui/sprite.h"

namespace kb {

namespace {

std::vector<const Camera*> activeCameras(Engine& engine) {
  std::vector<const Camera*> cameras;
  for (Camera* c : engine.findComponents<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

const RenderSettings* settingsOf(Engine& engine) {
  const RenderSettings* best = nullptr;
  for (RenderSettings* s : engine.findComponents<RenderSettings>())
    if (s->enabled() && (!best || s->priority > best->priority)) best = s;
  return best;
}

// The sprite's quad, turned to face `facing` when it is a billboard.
glm::mat4 spriteModel(const SpriteRenderer& s, const glm::quat* facing) {
  const glm::vec3 size(s.size, 1.0f);
  if (s.billboard && facing) {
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

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::attachRenderer(Renderer* renderer, const std::filesystem::path& assetDir) {
  renderer_ = renderer;
  resources_.reset();
  if (renderer_)
    resources_ = std::make_unique<RenderResources>(*renderer_, assetDir, engine_.log());
}

void RenderSystem::render(Engine&) {
  buildFrame();
  if (renderer_ && drawing_) renderer_->render(frame_, framebufferSize_);
}

const RenderFrame& RenderSystem::buildFrame() {
  frame_ = RenderFrame{};
  sources_.clear();
  const RenderSettings* settings = settingsOf(engine_);
  if (settings) {
    sky_ = settings->skyColor.vec();
    frame_.backgroundColour = settings->backgroundColor.vec();
  } else {
    sky_ = RenderSettings{}.skyColor.vec();
  }
  addCameras();
  addMeshes();
  addSprites();
  addLights();
  if (settings) settings->applyTo(frame_.lighting);
  addOverlay();
  return frame_;
}

void RenderSystem::addCameras() {
  for (const Camera* c : activeCameras(engine_)) frame_.cameras.push_back(renderCameraOf(*c, sky_));
}

void RenderSystem::addMeshes() {
  for (MeshRenderer* m : engine_.findComponents<MeshRenderer>()) {
    if (!m->enabled()) continue;
    if (auto* body = dynamic_cast<SkinnedMeshRenderer*>(m); body && body->appendTo(frame_))
      continue;
    MeshDraw d;
    d.model = m->transform().worldMatrix();
    d.colour = m->color.vec();
    d.textureOffset = m->textureOffset;
    d.textureScale = m->textureScale;
    d.uvMode = m->uvMode;
    d.castsShadow = m->castShadows;
    d.unlit = m->unlit;
    d.layers = layerBit(m->layer);
    if (resources_) {
      d.mesh = m->meshName.empty()
                   ? resources_->mesh(m->mesh)
                   : resources_->namedMesh(m->meshName, registeredMesh(m->meshName));
      d.texture = resources_->texture(m->texture);
    }
    frame_.draws.push_back(d);
    sources_.push_back({&m->gameObject(), m->mesh, m->texture, false});
  }
}

void RenderSystem::addSprites() {
  const glm::quat* facing = frame_.cameras.empty() ? nullptr : &frame_.cameras.front().rotation;
  for (SpriteRenderer* s : engine_.findComponents<SpriteRenderer>()) {
    if (!s->enabled() || s->sprite.empty()) continue;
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
    sources_.push_back({&s->gameObject(), PrimitiveMesh::Quad, s->sprite.name, true});
  }
}

void RenderSystem::addLights() {
  for (Light* l : engine_.findComponents<Light>()) {
    if (!l->enabled()) continue;
    const glm::vec3 colour = glm::vec3(l->color.vec());
    if (l->type == LightType::Directional) {
      frame_.lighting.directional.push_back({l->transform().forward(), colour, l->intensity});
    } else {
      frame_.lighting.points.push_back({l->transform().position(), colour, l->intensity, l->range});
    }
  }
}

void RenderSystem::addOverlay() {
  if (overlaySource_) overlaySource_(glm::vec2(framebufferSize_), fonts(), frame_.overlay);
}

const FontLibrary* RenderSystem::fonts() {
  if (renderer_) return &renderer_->fonts();
  if (!triedHeadlessFonts_) {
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
  for (const Camera* c : activeCameras(engine)) {
    const RenderCamera view = renderCameraOf(*c, noSky);
    if ((view.cullingMask & layer) == 0) continue;
    const auto corners = quadCorners(spriteModel(sprite, &view.rotation));
    if (hullInFrustum(view, framebufferSize, corners)) return true;
  }
  return false;
}

}  // namespace kb

namespace kb {

void RenderSystem::registerMesh(const std::string& name, MeshData mesh) {
  meshes_[name] = std::move(mesh);
}

const MeshData* RenderSystem::registeredMesh(const std::string& name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : &it->second;
}

TextureId RenderSystem::spriteTexture(const std::string& name) {
  return renderer_ && resources_ && !name.empty() ? resources_->sprite(name) : kNoTexture;
}

}  // namespace kb
