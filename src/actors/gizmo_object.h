// A designer's marker: a cube or sphere of GSize in GColor with a half-unit ray along the
// object's forward axis, drawn only in the development view (`kerbside --gizmos`). In play it
// does nothing at all.
#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

enum class GizmoShape { Cube = 0, Sphere = 1 };

class GizmoObject : public Component {
 public:
  GizmoShape shape = GizmoShape::Cube;
  float GSize = 1.0f;
  Color GColor = Color::rgb(1, 1, 1);

  void onStart() override;
};

}  // namespace kb
