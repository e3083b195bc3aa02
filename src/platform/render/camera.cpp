#include "platform/render/camera.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_ENUM(CameraClearFlags, {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});

KB_RECORD(ViewportRect) {
  t.field("x", &ViewportRect::x)
      .field("y", &ViewportRect::y)
      .field("w", &ViewportRect::w)
      .field("h", &ViewportRect::h);
}

KB_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearFlags", &Camera::clearFlags)
      .field("clearColor", &Camera::clearColor)
      .field("depth", &Camera::depth)
      .field("rect", &Camera::rect)
      .field("cullingMask", &Camera::cullingMask);
}

}  // namespace kb
