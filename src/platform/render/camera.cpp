/*
 * Registers the camera's clear modes and its settings under the names by which the type system
 * knows them; no rendering happens here.
 */
#include "platform/render/camera.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_ENUM(CameraClearFlags, {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});

KB_COMPONENT(Camera) {
  // Only the field of view carries a range check, 0 to 180; the other fields are registered
  // without one.
  t.field("fieldOfView", &Camera::fieldOfView, fieldcheck::between(0, 180))
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("clearFlags", &Camera::clearFlags)
      .field("depth", &Camera::depth)
      .field("viewportRect", &Camera::viewportRect)
      .field("cullingMask", &Camera::cullingMask)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace kb
