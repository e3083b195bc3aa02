// A character's skinned body as the scene gives it. Data only for now: whether it is shown is
// the component's enabled state, which the game switches; the renderer will draw it later.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class SkinnedMeshRenderer : public Component {
 public:
  std::string mesh;  // the body's mesh asset
};

}  // namespace kb
