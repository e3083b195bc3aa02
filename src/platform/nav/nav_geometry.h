// The walkable world as triangles: the static colliders of the active scene, gathered for the
// navigation-mesh builder. Triggers and colliders that move with a body are left out.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace kb {

class Engine;

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool empty() const { return triangles.empty(); }

  // A box of half extents `half` placed by a world matrix; faces wound outwards.
  void addBox(const glm::mat4& world, glm::vec3 half);
  void addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
};

// Every enabled, non-trigger collider of an active object that no body moves.
NavGeometry gatherStaticGeometry(Engine& engine);

}  // namespace kb
