// Orders a loaded mesh for the GPU: triangles for the vertex cache and less overdraw, vertices
// in the order the triangles first use them (meshoptimizer). Without meshoptimizer (a build
// that lacks it) meshes keep the order they were exported in.
#pragma once
#include "platform/anim/skinned_mesh_data.h"
#include "platform/geometry/meshes.h"

namespace kb {

void orderForDrawing(MeshData& mesh);
void orderForDrawing(SkinnedMeshData& mesh);

}  // namespace kb
