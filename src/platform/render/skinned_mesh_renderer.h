// A character's body. There is no skinning yet: it draws its primitive at its object's placement
// like a MeshRenderer, so characters show as low-poly stand-ins and their animation is placement.
#pragma once

#include "platform/render/mesh_renderer.h"

namespace kb {

class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace kb
