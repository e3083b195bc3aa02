/*
 * Ties a mesh component to the RenderSystem that keeps its draw: enabling registers it, changes
 * queue a rebuild, and disabling or destruction removes it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/model_field_check.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_resources.h"
#include "platform/render/render_system.h"

namespace kb {

MeshRenderer::~MeshRenderer() {
  if (system_) system_->removeMesh(*this);
}

// Several changes before the rebuild queue the mesh once; with no system there is no draw to
// refresh.
void MeshRenderer::changed() {
  if (system_ && !queued_) system_->queueMesh(*this);
}

void MeshRenderer::onEnable() {
  engine().service<RenderSystem>().addMesh(*this);
}

// Goes through the stored pointer, not the engine's service lookup, so a mesh without a kept draw
// does nothing here.
void MeshRenderer::onDisable() {
  if (system_) system_->removeMesh(*this);
}

// The numbers follow the declaration order of PrimitiveMesh; keep both in step.
KB_ENUM(PrimitiveMesh,
        {{"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Quad", 5}});

KB_ENUM(UvMode, {{"Mesh", 0}, {"Ground", 1}, {"Box", 2}, {"Facade", 3}});

// Binds the public settings only; system_, slot_ and queued_ are runtime bookkeeping.
KB_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("meshName", &MeshRenderer::meshName)
      .field("model", &MeshRenderer::model, fieldcheck::modelFile(ModelNeeds::Nodes))
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture,
             fieldcheck::assetFile("textures", ".png", &isMadeInCode))
      .field("textureOffset", &MeshRenderer::textureOffset)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("uvMode", &MeshRenderer::uvMode)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("unlit", &MeshRenderer::unlit)
      .field("layer", &MeshRenderer::layer);
}

}  // namespace kb
