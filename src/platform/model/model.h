// A model read from a glTF 2.0 file, in the engine's frame (left-handed, +Y up, +Z forward) and
// in the engine's own mesh, skeleton and clip types: still parts hung on named nodes, and
// optionally one skinned mesh with its skeleton and clips.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skinned_mesh_data.h"
#include "platform/geometry/meshes.h"

namespace kb {

struct ModelNode {
  std::string name;
  int parent = -1;  // index into Model::nodes; parents come first
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
};

// One material's triangles of a node's mesh, in that node's own space.
struct ModelPart {
  int node = -1;
  std::string material;
  // The material's base colour, times the mean of the vertex colours where there are some
  // (the renderer draws each part in one colour).
  glm::vec4 colour{1.0f};
  MeshData mesh;
};

struct Model {
  std::vector<ModelNode> nodes;
  std::vector<ModelPart> parts;
  // The first skin, if any: its bones (in the order the vertices name them), its mesh (each
  // vertex's part slot is its material's index in skinMaterials) and the file's clips.
  Skeleton skeleton;
  SkinnedMeshData skinned;
  std::vector<std::string> skinMaterials;
  std::vector<glm::vec4> skinColours;
  std::vector<AnimationClip> clips;

  int findNode(const std::string& name) const;
  const AnimationClip* findClip(const std::string& name) const;
  // The node's placement in the model's space (the product of its parents').
  glm::mat4 nodeMatrix(int node) const;
  std::size_t triangleCount() const;
};

}  // namespace kb
