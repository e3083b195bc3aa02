#include "platform/geometry/meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace kb {

namespace {

// Twice the area is tiny next to the longest edge squared: a sliver left where a quad
// closes at a pole, whose normal would be noise.
bool degenerate(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  float longest =
      std::max({glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
  return glm::length(glm::cross(b - a, c - a)) <= 1e-5f * longest;
}

// Collects faces; each face gets fresh vertices so its normal stays flat.
class FlatBuilder {
 public:
  // Corners clockwise seen from the front: bottom-left, top-left, top-right, bottom-right.
  // A corner may repeat (a quad that closes at a pole): degenerate triangles are dropped.
  void quad(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4]) {
    glm::vec3 n = glm::cross(p[2] - p[0], p[3] - p[1]);
    if (glm::length(n) < 1e-9f) return;
    n = glm::normalize(n);
    triangle(p[0], p[1], p[2], uv[0], uv[1], uv[2], n);
    triangle(p[0], p[2], p[3], uv[0], uv[2], uv[3], n);
  }

  void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& ua,
                const glm::vec2& ub, const glm::vec2& uc, const glm::vec3& normal) {
    if (degenerate(a, b, c)) return;
    for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
      mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
      mesh_.positions.push_back(p);
      mesh_.normals.push_back(normal);
      mesh_.uvs.push_back(uv);
    }
  }

  MeshData take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

constexpr glm::vec2 kQuadUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// A rectangle facing `normal`, `up` lying in it; the texture reads upright from the front.
void addFace(FlatBuilder& b, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, glm::vec2 size) {
  // In a left-handed frame, right = cross(up, forward) and the viewer's forward is -normal.
  glm::vec3 right = glm::cross(up, -normal) * (size.x * 0.5f);
  glm::vec3 u = up * (size.y * 0.5f);
  b.quad({centre - right - u, centre - right + u, centre + right + u, centre + right - u}, kQuadUv);
}

// Revolves a profile (radius, height), listed from the top down, around the Y axis.
MeshData lathe(const std::vector<glm::vec2>& profile, int segments) {
  if (segments < 3) throw std::invalid_argument("a round mesh needs at least 3 segments");
  FlatBuilder b;
  auto at = [&](std::size_t k, int j) {
    float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
    return glm::vec3(profile[k].x * std::cos(phi), profile[k].y, profile[k].x * std::sin(phi));
  };
  auto uvAt = [&](std::size_t k, int j) {
    return glm::vec2(static_cast<float>(j) / static_cast<float>(segments),
                     1.0f - static_cast<float>(k) / static_cast<float>(profile.size() - 1));
  };
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int j = 0; j < segments; ++j) {
      // Seen from outside, growing angle runs to the right and k runs down.
      b.quad({at(k + 1, j), at(k, j), at(k, j + 1), at(k + 1, j + 1)},
             {uvAt(k + 1, j), uvAt(k, j), uvAt(k, j + 1), uvAt(k + 1, j + 1)});
    }
  }
  return b.take();
}

// Points of a half-circle arc of radius r from polar angle theta0 to theta1, centred at y.
void arc(std::vector<glm::vec2>& out, float r, float y, float theta0, float theta1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float t = theta0 + (theta1 - theta0) * static_cast<float>(i) / static_cast<float>(steps);
    out.emplace_back(r * std::sin(t), y + r * std::cos(t));
  }
}

}  // namespace

MeshData makeBox() {
  FlatBuilder b;
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  for (glm::vec3 n : {x, -x, z, -z}) addFace(b, n * 0.5f, n, y, {1, 1});
  addFace(b, y * 0.5f, y, z, {1, 1});
  addFace(b, -y * 0.5f, -y, -z, {1, 1});
  return b.take();
}

MeshData makeSphere(int segments, int rings) {
  if (rings < 2) throw std::invalid_argument("a sphere needs at least 2 rings");
  std::vector<glm::vec2> profile;
  arc(profile, 0.5f, 0.0f, 0.0f, glm::pi<float>(), rings);
  return lathe(profile, segments);
}

MeshData makeCylinder(int segments) {
  return lathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, segments);
}

MeshData makeCapsule(int segments, int rings) {
  int half = std::max(1, rings / 2);
  std::vector<glm::vec2> profile;
  arc(profile, 0.5f, 0.5f, 0.0f, glm::half_pi<float>(), half);
  arc(profile, 0.5f, -0.5f, glm::half_pi<float>(), glm::pi<float>(), half);
  return lathe(profile, segments);
}

MeshData makePlane() {
  FlatBuilder b;
  addFace(b, glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), {10, 10});
  return b.take();
}

MeshData makeQuad() {
  FlatBuilder b;
  addFace(b, glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), {1, 1});
  return b.take();
}

MeshData makePrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      return makeBox();
    case Primitive::Sphere:
      return makeSphere();
    case Primitive::Cylinder:
      return makeCylinder();
    case Primitive::Capsule:
      return makeCapsule();
    case Primitive::Plane:
      return makePlane();
    case Primitive::Quad:
      return makeQuad();
  }
  throw std::invalid_argument("unknown primitive");
}

MeshData flatShaded(const std::vector<glm::vec3>& positions,
                    const std::vector<std::uint32_t>& indices) {
  if (indices.size() % 3 != 0) throw std::invalid_argument("indices are not whole triangles");
  FlatBuilder b;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (indices[i + k] >= positions.size()) throw std::out_of_range("mesh index out of range");
    }
    const glm::vec3& a = positions[indices[i]];
    const glm::vec3& c1 = positions[indices[i + 1]];
    const glm::vec3& c2 = positions[indices[i + 2]];
    if (degenerate(a, c1, c2)) continue;
    b.triangle(a, c1, c2, {0, 0}, {0, 1}, {1, 1}, glm::normalize(glm::cross(c1 - a, c2 - a)));
  }
  return b.take();
}

void appendPlaced(MeshData& out, const MeshData& part, const glm::mat4& place) {
  const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
  const auto base = static_cast<std::uint32_t>(out.positions.size());
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    out.positions.push_back(glm::vec3(place * glm::vec4(part.positions[i], 1.0f)));
    if (i < part.normals.size()) out.normals.push_back(glm::normalize(turn * part.normals[i]));
    out.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
  }
  for (std::uint32_t i : part.indices) out.indices.push_back(base + i);
}

}  // namespace kb
