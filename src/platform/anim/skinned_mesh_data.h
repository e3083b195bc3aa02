// A mesh bound to a skeleton: each vertex follows up to two bones, and carries the index of the
// body part that gives it its colour (so one mesh serves characters dressed differently).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace kb {

struct SkinnedVertex {
  glm::vec3 position{0.0f};  // model space, rest pose
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 bones{0.0f};  // bone indices, as floats for the vertex stream
  glm::vec2 weights{1.0f, 0.0f};
  float part = 0.0f;  // colour slot
};

struct SkinnedMeshData {
  std::vector<SkinnedVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace kb
