/*
 * Builds a solid at alpha 0.45 and a ray in the unaltered colour as child objects on start, both
 * through one helper, and keeps no reference to either.
 */
#include "actors/gizmo_object.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/development_view.h"

namespace kb {

KB_ENUM(GizmoShape, {{"Cube", 0}, {"Sphere", 1}});

namespace {
void marker(Engine& engine, GameObject& parent, const char* name, PrimitiveMesh mesh,
            glm::vec3 position, glm::vec3 scale, Color colour) {
  // As a child the marker follows the object, and its local position and scale are also subject to
  // the parent's own scale.
  GameObject& o = engine.createObject(name, &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = mesh;
  r.color = colour;
  r.unlit = true;
}
}  // namespace

// The marker is made only when the view is on, so a player's scene carries nothing extra.
void GizmoObject::onStart() {
  if (!engine().service<DevelopmentView>().gizmos) return;
  Color body = GColor;
  body.a = 0.45f;
  const float s = GSize;
  marker(engine(), gameObject(), "Gizmo",
         shape == GizmoShape::Cube ? PrimitiveMesh::Box : PrimitiveMesh::Sphere, glm::vec3(0.0f),
         glm::vec3(s), body);
  // A z position of half the 0.5 length puts the near end of the ray at the object's origin,
  // whatever GSize is.
  marker(engine(), gameObject(), "Gizmo Ray", PrimitiveMesh::Box, {0.0f, 0.0f, 0.25f},
         {0.03f, 0.03f, 0.5f}, GColor);
}

KB_COMPONENT(GizmoObject) {
  t.field("shape", &GizmoObject::shape)
      .field("GSize", &GizmoObject::GSize)
      .field("GColor", &GizmoObject::GColor);
}

}  // namespace kb
