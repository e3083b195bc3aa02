/*
 * Copies the anchor's position each frame and adds the anchor's yaw as a relative turn when the
 * body's visibility changes. IsOnce holds the last state acted on, which keeps the turn from
 * repeating every frame.
 */
#include "cameras/update_position.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace kb {

void UpdatePosition::onStart() {
  // This object rides on the anchor, so the two colliders must not push each other apart.
  auto* own = gameObject().getComponent<Collider>();
  auto* anchor = Anchor ? Anchor->getComponent<Collider>() : nullptr;
  if (own && anchor) engine().service<PhysicsSystem>().ignoreCollision(*own, *anchor);
}

bool UpdatePosition::bodyVisible() const {
  // Having no skinned mesh counts as hidden.
  const auto* body = gameObject().getComponentInChildren<SkinnedMeshRenderer>();
  return body && body->enabled();
}

void UpdatePosition::turnByAnchorYaw() {
  // The turn adds to the present rotation: a yaw of 30 on show and again on hide leaves the object
  // 60 further round.
  if (AnchorRotation)
    transform().rotate({0.0f, 1.0f, 0.0f}, AnchorRotation->transform().eulerAngles().y,
                       Space::Self);
}

void UpdatePosition::update() {
  if (Anchor) transform().setPosition(Anchor->transform().position());
  if (!IsYRotate) return;
  if (bodyVisible() && !IsOnce) {
    turnByAnchorYaw();
    IsOnce = true;
  }
  // A visible body fails this test, so at most one turn is made per frame.
  if (!bodyVisible() && IsOnce) {
    turnByAnchorYaw();
    IsOnce = false;
  }
}

KB_COMPONENT(UpdatePosition) {
  t.field("Anchor", &UpdatePosition::Anchor)
      .field("AnchorRotation", &UpdatePosition::AnchorRotation)
      .field("IsYRotate", &UpdatePosition::IsYRotate)
      .field("IsOnce", &UpdatePosition::IsOnce);
}

}  // namespace kb
