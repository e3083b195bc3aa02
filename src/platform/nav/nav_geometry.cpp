/*
 * Collects colliders into one triangle soup with running bounds, all in world space. Each shape is
 * placed by a matrix of position and rotation; spheres and capsules are replaced by the boxes
 * around them, and mesh colliders give their own triangles. Everything ends in addTriangle, which
 * keeps the vertices, indices and bounds in step.
 */
#include "platform/nav/nav_geometry.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace kb {

void NavGeometry::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Vertices are not shared between triangles, so the new indices are simply the next three: the
  // second triangle gets 3, 4 and 5.
  const int base = vertexCount();
  for (const glm::vec3& p : {a, b, c}) {
    // The first point replaces the default bounds; otherwise the origin would be part of them even
    // for a scene far away from it.
    if (vertices.empty()) boundsMin = boundsMax = p;
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
  }
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(const glm::mat4& world, glm::vec3 half) {
  const glm::vec3 centre = glm::vec3(world * glm::vec4(0, 0, 0, 1));
  // Each face: its normal axis and sign; the quad's corners are spanned by the other two axes.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      glm::vec3 corner[4];
      // The corners run round the quad, so 0 and 2 are opposite: their midpoint is the face
      // centre, and the diagonal between them splits the quad into two triangles.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 local(0.0f);
        local[axis] = sign * half[axis];
        local[u] = su[k] * half[u];
        local[v] = sv[k] * half[v];
        corner[k] = glm::vec3(world * glm::vec4(local, 1));
      }
      // Wind so that the face normal points away from the box's centre.
      const glm::vec3 n = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
      const glm::vec3 faceCentre = (corner[0] + corner[2]) * 0.5f;
      if (glm::dot(n, faceCentre - centre) >= 0) {
        addTriangle(corner[0], corner[1], corner[2]);
        addTriangle(corner[0], corner[2], corner[3]);
      } else {
        addTriangle(corner[0], corner[2], corner[1]);
        addTriangle(corner[0], corner[3], corner[2]);
      }
    }
  }
}

NavGeometry gatherStaticGeometry(Engine& engine) {
  NavGeometry g;
  for (Collider* c : engine.findComponents<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger) continue;
    if (c->gameObject().getComponentInParent<Rigidbody>()) continue;
    const Transform& t = c->transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const ShapeDesc s = c->shapeDesc();
    // The matrix carries no scale: shape sizes are used as shapeDesc gives them, and only the
    // centre offset is scaled here.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    world = glm::translate(world, c->center * scale);
    switch (s.type) {
      case ShapeType::Box:
        g.addBox(world, s.halfExtents);
        break;
      case ShapeType::Sphere:
        g.addBox(world, glm::vec3(s.radius));
        break;
      case ShapeType::Capsule:
        // The box stands along local y: radius 0.5 and height 2 give a box 1 wide, 2 high and 1
        // deep.
        g.addBox(world, glm::vec3(s.radius, s.height * 0.5f, s.radius));
        break;
      case ShapeType::Mesh:
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
          auto at = [&](std::uint32_t k) {
            return glm::vec3(world * glm::vec4(s.vertices.at(k), 1));
          };
          // A triangle with an index out of range is dropped before `at` would throw on it.
          if (s.indices[i] >= s.vertices.size() || s.indices[i + 1] >= s.vertices.size() ||
              s.indices[i + 2] >= s.vertices.size())
            continue;
          g.addTriangle(at(s.indices[i]), at(s.indices[i + 1]), at(s.indices[i + 2]));
        }
        break;
    }
  }
  return g;
}

}  // namespace kb
