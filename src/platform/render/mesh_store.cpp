/*
 * Checks a mesh, interleaves its arrays into one vertex buffer and puts it on the GPU with an
 * index buffer and a bounding sphere. Each id has an entry in two maps, one with the GL names and
 * one with the CPU arrays, and both are added and erased together. Creating, releasing and
 * destroying all need a current GL context.
 */
#include "platform/render/mesh_store.h"
#include "platform/render/gl_vertex.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <vector>

namespace kb {

namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

void destroy(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
}

}  // namespace

MeshStore::~MeshStore() {
  for (auto& [id, mesh] : meshes_) destroy(mesh);
}

MeshId MeshStore::upload(const MeshData& input) {
  // The second call cannot recurse again: flatShaded gives either normals or, when every triangle
  // was degenerate, no indices at all.
  if (input.normals.empty() && !input.indices.empty()) {
    return upload(flatShaded(input.positions, input.indices));
  }
  const std::size_t n = input.positions.size();
  if (input.normals.size() != n || (!input.uvs.empty() && input.uvs.size() != n)) {
    throw std::invalid_argument("mesh normals and uvs must match its positions");
  }
  if (input.indices.size() % 3 != 0) throw std::invalid_argument("mesh indices are not triangles");
  // All checks come before the first GL call, so a throw leaves no GL objects behind.
  for (std::uint32_t index : input.indices) {
    if (index >= n) throw std::invalid_argument("mesh index out of range");
  }
  std::vector<Vertex> vertices(n);
  for (std::size_t i = 0; i < n; ++i) {
    vertices[i] = {input.positions[i], input.normals[i],
                   input.uvs.empty() ? glm::vec2(0.0f) : input.uvs[i]};
  }

  GpuMesh mesh;
  if (n > 0) {
    glm::vec3 lo = input.positions[0], hi = input.positions[0];
    for (const glm::vec3& p : input.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The middle of the bounding box, with the farthest vertex as radius: a 1x1x1 box at the
    // origin gets centre 0 and radius about 0.866.
    mesh.centre = (lo + hi) * 0.5f;
    for (const glm::vec3& p : input.positions)
      mesh.radius = std::max(mesh.radius, glm::length(p - mesh.centre));
  }
  mesh.indexCount = static_cast<GLsizei>(input.indices.size());
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must still be bound here, and is unbound before
  // other index buffers are.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(input.indices.size() * sizeof(std::uint32_t)),
               input.indices.data(), GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
  glBindVertexArray(0);

  MeshId id = next_++;
  meshes_.emplace(id, mesh);
  MeshData kept = input;
  if (kept.uvs.empty()) kept.uvs.assign(n, glm::vec2(0.0f));
  data_.emplace(id, std::move(kept));
  return id;
}

void MeshStore::release(MeshId id) {
  auto it = meshes_.find(id);
  if (it == meshes_.end()) return;
  destroy(it->second);
  meshes_.erase(it);
  data_.erase(id);
}

const MeshData* MeshStore::data(MeshId id) const {
  auto it = data_.find(id);
  return it == data_.end() ? nullptr : &it->second;
}

// The pointer stays valid through later uploads, as an unordered_map does not move its elements,
// but not past release of this id.
const GpuMesh* MeshStore::find(MeshId id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? nullptr : &it->second;
}

}  // namespace kb
