/*
 * Reorders the triangles first, then rebuilds each vertex stream through the one remap the new
 * triangle order yields, so indices and vertices stay in step. Both overloads share these steps
 * and differ in whether the vertex data is split into streams or interleaved. Built without the
 * library, they leave meshes untouched.
 */
#include "platform/model/mesh_order.h"

#ifdef KB_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace kb {

#ifdef KB_HAVE_MESHOPTIMIZER
namespace {

template <class V>
void remapStream(std::vector<V>& stream, const std::vector<unsigned>& remap, std::size_t unique) {
  // An absent stream stays empty; one that is present must be as long as the positions the remap
  // was sized for.
  if (stream.empty()) return;
  std::vector<V> out(unique);
  meshopt_remapVertexBuffer(out.data(), stream.data(), stream.size(), sizeof(V), remap.data());
  stream = std::move(out);
}

// Cache and overdraw order of the triangles; returns the vertex remap that follows it.
std::vector<unsigned> orderTriangles(std::vector<std::uint32_t>& indices, const float* positions,
                                     std::size_t count, std::size_t stride, std::size_t* unique) {
  std::vector<std::uint32_t> ordered(indices.size());
  meshopt_optimizeVertexCache(ordered.data(), indices.data(), indices.size(), count);
  // Overdraw sorting needs cache-ordered input; 1.05 lets it worsen the cache ratio by about 5
  // percent.
  meshopt_optimizeOverdraw(indices.data(), ordered.data(), ordered.size(), positions, count, stride,
                           1.05f);
  // Vertices no triangle uses are dropped: 5 vertices with indices {4, 2, 0} give a unique count
  // of 3 and indices {0, 1, 2}.
  std::vector<unsigned> remap(count);
  *unique = meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), count);
  meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
  return remap;
}

}  // namespace

void orderForDrawing(MeshData& m) {
  if (m.indices.empty() || m.positions.empty()) return;
  std::size_t unique = 0;
  const auto remap =
      orderTriangles(m.indices, &m.positions[0].x, m.positions.size(), sizeof(glm::vec3), &unique);
  remapStream(m.positions, remap, unique);
  remapStream(m.normals, remap, unique);
  remapStream(m.uvs, remap, unique);
}

void orderForDrawing(SkinnedMeshData& m) {
  if (m.indices.empty() || m.vertices.empty()) return;
  std::size_t unique = 0;
  const auto remap = orderTriangles(m.indices, &m.vertices[0].position.x, m.vertices.size(),
                                    sizeof(SkinnedVertex), &unique);
  remapStream(m.vertices, remap, unique);
}
#else
void orderForDrawing(MeshData&) {}
void orderForDrawing(SkinnedMeshData&) {}
#endif

}  // namespace kb
