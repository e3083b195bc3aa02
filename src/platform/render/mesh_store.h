// GPU copies of meshes (vertex array, buffers) keyed by MeshId.
#pragma once

#include "platform/render/gl_api.h"

#include <glm/vec3.hpp>
#include <unordered_map>

#include "platform/geometry/meshes.h"
#include "platform/render/render_types.h"

namespace kb {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // Bounding sphere in the mesh's own space, for culling.
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

class MeshStore {
 public:
  MeshStore() = default;
  ~MeshStore();
  MeshStore(const MeshStore&) = delete;
  MeshStore& operator=(const MeshStore&) = delete;

  // Missing normals are made flat per triangle; missing UVs are zero. Throws
  // std::invalid_argument on mismatched arrays or out-of-range indices.
  MeshId upload(const MeshData& mesh);
  void release(MeshId id);
  const GpuMesh* find(MeshId id) const;
  // The mesh as uploaded (normals made, UVs filled), for merging still geometry on the CPU.
  const MeshData* data(MeshId id) const;
  std::size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<MeshId, GpuMesh> meshes_;
  std::unordered_map<MeshId, MeshData> data_;
  MeshId next_ = 1;
};

}  // namespace kb
