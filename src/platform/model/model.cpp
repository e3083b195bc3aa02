/*
 * Looks up nodes and clips by name with linear scans in which the first match wins, and computes
 * node placements and triangle totals afresh on each call.
 */
#include "platform/model/model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kb {

int Model::findNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* Model::findClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

glm::mat4 Model::nodeMatrix(int node) const {
  glm::mat4 m(1.0f);
  // Climbs from the node to its root, multiplying each parent on the left; a node of -1 yields the
  // identity.
  for (int i = node; i >= 0 && i < static_cast<int>(nodes.size());
       i = nodes[static_cast<std::size_t>(i)].parent) {
    const ModelNode& n = nodes[static_cast<std::size_t>(i)];
    m = glm::translate(glm::mat4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
        glm::scale(glm::mat4(1.0f), n.scale) * m;
  }
  return m;
}

std::size_t Model::triangleCount() const {
  std::size_t n = skinned.indices.size() / 3;
  for (const ModelPart& p : parts) n += p.mesh.indices.size() / 3;
  return n;
}

}  // namespace kb
