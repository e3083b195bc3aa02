/*
 * Adds 0.01 to the v offset on each fixed step and hands it to the mesh renderer, counting on even
 * while there is none.
 */
#include "actors/offset_material.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace kb {

void OffsetMaterial::onStart() {
  material = gameObject().getComponent<MeshRenderer>();
}

void OffsetMaterial::fixedUpdate() {
  ofset += 0.01f;
  if (MeshRenderer* m = material.get()) m->setTextureOffset({0.0f, ofset});
}

KB_COMPONENT(OffsetMaterial) {}

}  // namespace kb
