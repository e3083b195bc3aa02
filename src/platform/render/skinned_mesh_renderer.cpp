#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(SkinnedMeshRenderer) {
  t.base<MeshRenderer>();
}

}  // namespace kb
