/*
 * Bakes draws that have stopped changing into shared world-space buffers, one set per material.
 * Each frame update() compares every keyed draw with its track, moves it in or out of a material
 * and marks that material dirty; dirty materials are then rebuilt once each. rebuild() sorts the
 * members by grid cell and size and writes each group as one chunk, a contiguous index range with
 * a bounding sphere. gather() tests those spheres for a view and returns the ranges to draw, so it
 * must follow update(). Tracks refer to materials by index, which is why empty materials stay in
 * the list until clear().
 */
#include "platform/render/static_geometry.h"
#include "platform/render/gl_vertex.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/render/mesh_store.h"

namespace kb {

namespace {

// The same UVs the scene vertex shader makes for an instance (see scene_shaders.cpp).
glm::vec2 uvOf(const MeshDraw& d, const glm::mat3& m, glm::vec3 local, glm::vec3 localNormal,
               glm::vec3 world, glm::vec3 worldNormal, glm::vec2 meshUv) {
  glm::vec2 uv = meshUv;
  if (d.uvMode == UvMode::Ground) {
    // Projects along the axis the surface faces most, in world units, so the texture runs on
    // across neighbouring objects. Above 0.7 the surface counts as ground and uses x and z.
    const glm::vec3 n = glm::abs(worldNormal);
    uv = n.y > 0.7f ? glm::vec2(world.x, world.z)
                    : (n.x > n.z ? glm::vec2(world.z, world.y) : glm::vec2(world.x, world.y));
  } else if (d.uvMode == UvMode::Box || d.uvMode == UvMode::Facade) {
    // Column lengths are the scale on each axis, so p is in world units but unrotated: local x 0.5
    // on a box scaled to 4 gives 2, and the texture repeats instead of stretching.
    const glm::vec3 size(glm::length(m[0]), glm::length(m[1]), glm::length(m[2]));
    const glm::vec3 p = local * size;
    if (std::abs(localNormal.y) > 0.7f) {
      uv = glm::vec2(p.x, p.z);
    } else {
      // The side's horizontal direction: for local normal (0, 0, -1) it is (1, 0, 0), so u follows
      // p.x.
      const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), -localNormal);
      // Moves v to start at the bottom of a unit-high, centred mesh: at height 6, p.y runs from -3
      // to 3 and v from 0 to 6.
      uv = glm::vec2(glm::dot(p, right), p.y + 0.5f * size.y);
    }
  }
  return uv * d.textureScale + d.textureOffset;
}

}  // namespace

StaticGeometry::~StaticGeometry() {
  clear();
}

void StaticGeometry::clear() {
  for (StaticMaterial& m : materials_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  materials_.clear();
  tracks_.clear();
  merged_.clear();
}

// Needs a key to be followed from frame to frame, full opacity, and mesh data on the CPU for
// rebuild() to transform.
bool StaticGeometry::mergeable(const MeshDraw& d) const {
  return d.key != 0 && d.colour.a >= 1.0f && meshes_.data(d.mesh) != nullptr;
}

int StaticGeometry::materialFor(const MeshDraw& d) {
  const bool casts = d.castsShadow && !d.unlit;
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    const StaticMaterial& m = materials_[i];
    // Colour, UV mode and unlit are baked into the vertices, so draws that differ only in those
    // share a material.
    if (m.texture == d.texture && m.layers == d.layers && m.castsShadow == casts)
      return static_cast<int>(i);
  }
  StaticMaterial m;
  m.texture = d.texture;
  m.layers = d.layers;
  m.castsShadow = casts;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glGenBuffers(1, &m.indexBuffer);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  constexpr std::size_t stride = sizeof(MergedVertex);
  floatAttribute(0, 3, stride, offsetof(MergedVertex, position));
  floatAttribute(1, 3, stride, offsetof(MergedVertex, normal));
  floatAttribute(2, 2, stride, offsetof(MergedVertex, uv));
  floatAttribute(3, 4, stride, offsetof(MergedVertex, colour));
  floatAttribute(4, 2, stride, offsetof(MergedVertex, flags));
  glBindVertexArray(0);
  materials_.push_back(std::move(m));
  return static_cast<int>(materials_.size()) - 1;
}

void StaticGeometry::update(const std::vector<MeshDraw>& draws) {
  ++frame_;
  // Every draw starts as instanced; only a draw found in a material below is set to 1.
  merged_.assign(draws.size(), 0);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& d = draws[i];
    if (d.key == 0) continue;
    auto [it, added] = tracks_.try_emplace(d.key);
    Track& t = it->second;
    // A track follows one draw per key. Comparing the second with it would look like a change on
    // every frame.
    if (!added && t.seen == frame_) continue;  // a second draw with the same key: instanced
    t.seen = frame_;
    if (added || !drawsAlike(t.draw, d)) {
      // The material it leaves must be rebuilt as well, or the old placement would still be drawn.
      if (t.material >= 0) materials_[t.material].dirty = true;
      t.material = -1;
      if (!added) ++t.changes;
      t.draw = d;
      t.still = 0;
    } else if (t.still < (1 << 30)) {
      // Stops counting at a cap so the counter cannot overflow.
      ++t.still;
    }
    // The wait doubles with each change: 20 unchanged frames at first, 40 after one change, 160
    // after three, and 1280 from the sixth on.
    if (t.material < 0 && t.still >= (kStillFrames << std::min(t.changes, 6)) && mergeable(d)) {
      t.material = materialFor(d);
      materials_[t.material].dirty = true;
    }
    if (t.material >= 0) merged_[i] = 1;
  }
  // What was not drawn this frame (destroyed, deactivated) leaves its material.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    // Erasing the track also forgets its change count, so a draw that comes back starts with the
    // shortest wait.
    if (it->second.seen != frame_) {
      if (it->second.material >= 0) materials_[it->second.material].dirty = true;
      it = tracks_.erase(it);
    } else {
      ++it;
    }
  }
  // Done after all moves, so a material that gained and lost several draws is rebuilt once.
  for (std::size_t m = 0; m < materials_.size(); ++m)
    if (materials_[m].dirty) rebuild(static_cast<int>(m));
}

void StaticGeometry::rebuild(int index) {
  StaticMaterial& material = materials_[index];
  material.dirty = false;
  material.chunks.clear();
  ++rebuilds_;
  // Scratch kept from rebuild to rebuild, so one costs no allocation once they have grown.
  std::vector<Member>& members = members_;
  std::vector<MergedVertex>& vertices = vertices_;
  std::vector<std::uint32_t>& indices = indices_;
  members.clear();
  vertices.clear();
  indices.clear();
  for (const auto& [key, t] : tracks_) {
    if (t.material != index) continue;
    const GpuMesh* gpu = meshes_.find(t.draw.mesh);
    const glm::mat3 m(t.draw.model);
    // The largest axis scale keeps the sphere around the whole object. It counts as small below a
    // radius of 0.75: radius 0.5 at scale 2 gives 1, so it does not.
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    const glm::vec3 centre = glm::vec3(t.draw.model * glm::vec4(gpu->centre, 1.0f));
    // floor, not a plain cast, which rounds towards zero: x = -5 must fall in cell -1, not share
    // cell 0 with x = 5.
    members.push_back({&t.draw, static_cast<int>(std::floor(centre.x / kCellSize)),
                       static_cast<int>(std::floor(centre.z / kCellSize)),
                       gpu->radius * scale < 0.75f});
  }
  material.members = static_cast<int>(members.size());
  // Brings the members of a chunk together, which the loop below relies on to start a new chunk
  // whenever cell or size class changes.
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
    if (a.cellX != b.cellX) return a.cellX < b.cellX;
    if (a.cellZ != b.cellZ) return a.cellZ < b.cellZ;
    return a.small < b.small;
  });
  glm::vec3 lo(0.0f), hi(0.0f);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& member = members[i];
    const bool starts = i == 0 || member.cellX != members[i - 1].cellX ||
                        member.cellZ != members[i - 1].cellZ || member.small != members[i - 1].small;
    if (starts) {
      StaticChunk chunk;
      chunk.small = member.small;
      chunk.indexOffset = indices.size() * sizeof(std::uint32_t);
      material.chunks.push_back(chunk);
      // Inverted bounds, so the first vertex sets both.
      lo = glm::vec3(1e30f);
      hi = glm::vec3(-1e30f);
    }
    const MeshDraw& d = *member.draw;
    const MeshData& mesh = *meshes_.data(d.mesh);
    const glm::mat3 m(d.model);
    // Cross products of the columns give the inverse transpose times the determinant, without a
    // division, so a model flattened on one axis still works: scale (1, 0, 1) keeps the upward
    // normal. A negative determinant flips the result, which the -1 below undoes.
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]),
                             glm::cross(m[0], m[1]));
    const bool mirrored = glm::determinant(m) < 0.0f;
    const glm::vec4 flags(d.unlit ? 1.0f : 0.0f, static_cast<float>(d.uvMode), 0.0f, 0.0f);
    // Mesh indices count from the mesh's own first vertex; adding base moves them to where its
    // vertices start in the shared buffer.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
      const glm::vec3 world = glm::vec3(d.model * glm::vec4(mesh.positions[v], 1.0f));
      glm::vec3 normal = cofactor * mesh.normals[v] * (mirrored ? -1.0f : 1.0f);
      const float length = glm::length(normal);
      normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
      vertices.push_back({world, normal,
                          uvOf(d, m, mesh.positions[v], mesh.normals[v], world, normal, mesh.uvs[v]),
                          d.colour, glm::vec2(flags)});
      lo = glm::min(lo, world);
      hi = glm::max(hi, world);
    }
    // A mirroring placement turns the winding over; baked, it is turned back.
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
      indices.push_back(base + mesh.indices[k]);
      indices.push_back(base + mesh.indices[k + (mirrored ? 2 : 1)]);
      indices.push_back(base + mesh.indices[k + (mirrored ? 1 : 2)]);
    }
    StaticChunk& chunk = material.chunks.back();
    ++chunk.objects;
    // Recounted after each member, from the chunk's start to the current end. With indexOffset
    // 1200 the chunk starts at index 300, so 360 indices in all leave it 60.
    chunk.indexCount = static_cast<GLsizei>(indices.size() - chunk.indexOffset / sizeof(std::uint32_t));
    chunk.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere holds every corner: a box of 6 by 8 by 0 gets radius
    // 5.
    chunk.radius = glm::length(hi - lo) * 0.5f;
  }
  glBindVertexArray(material.vao);
  glBindBuffer(GL_ARRAY_BUFFER, material.vertexBuffer);
  // When the last member has left, this empties the buffer; the material then has no chunks and
  // gather() returns nothing for it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)),
               vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, material.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

int StaticGeometry::gather(int index, const BatchView& view, const Frustum& frustum,
                           std::vector<GLsizei>& counts, std::vector<const void*>& offsets,
                           int& culled) {
  counts.clear();
  offsets.clear();
  const StaticMaterial& material = materials_[index];
  int objects = 0;
  for (std::size_t i = 0; i < material.chunks.size(); ++i) {
    const StaticChunk& c = material.chunks[i];
    if (c.indexCount == 0) continue;
    // Distance along the view direction. Subtracting the radius takes the sphere's nearest point:
    // at depth 110 with radius 15 that is 95, still within a draw distance of 100. A limit of 0 or
    // less turns that test off.
    const float depth = glm::dot(c.centre - view.eye, view.forward);
    const bool far = view.drawDistance > 0.0f && depth - c.radius > view.drawDistance;
    const bool smallFar = c.small && view.smallObjectDistance > 0.0f &&
                          depth - c.radius > view.smallObjectDistance;
    if (far || smallFar || !frustum.sphereInside(c.centre, c.radius)) {
      culled += c.objects;
      continue;
    }
    objects += c.objects;
    // Chunks lie in the buffer one after the other: neighbours seen together make one range.
    const std::uintptr_t end = counts.empty() ? 0
                               : reinterpret_cast<std::uintptr_t>(offsets.back()) +
                                     static_cast<std::uintptr_t>(counts.back()) * sizeof(std::uint32_t);
    // A range at byte 0 with 300 indices ends at byte 1200, so a chunk starting there extends it.
    // A culled chunk between two visible ones leaves a gap and starts a new range.
    if (!counts.empty() && end == c.indexOffset) {
      counts.back() += c.indexCount;
    } else {
      counts.push_back(c.indexCount);
      offsets.push_back(reinterpret_cast<const void*>(c.indexOffset));
    }
  }
  return objects;
}

}  // namespace kb
