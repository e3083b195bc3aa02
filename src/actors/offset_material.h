// Scrolls the texture of its object's mesh (water, an advert screen, a conveyor) along v by a
// hundredth of the texture every physics step.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace kb {

class MeshRenderer;

class OffsetMaterial : public Component {
 public:
  Ref<MeshRenderer> material;  // the object's mesh renderer, found on the first frame
  float ofset = 0.0f;          // accumulated, never wrapped

  void onStart() override;
  void fixedUpdate() override;
};

}  // namespace kb
