// Turns a camera's share of the frame's draws into instanced batches: culls by layer, view
// frustum and distance, groups opaque draws by mesh and texture (nearest groups first, each
// group's instances front to back) and see-through draws far to near, and packs every
// instance's data for the instance buffer. Keeps its capacity from frame to frame.
#pragma once

#include <glm/mat4x4.hpp>
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/render_types.h"

namespace kb {

class MeshStore;

struct DrawBatch {
  MeshId mesh = kNoMesh;
  TextureId texture = kNoTexture;
  bool mirrored = false;  // a mirroring scale: front faces wind the other way
  int first = 0;          // first instance in the instance data
  int count = 0;
};

// What a batch list is for: what it culls against and which draws it keeps.
struct BatchView {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  LayerMask mask = kAllLayers;
  float drawDistance = 0.0f;         // 0: no distance limit
  float smallObjectDistance = 0.0f;  // 0: no limit for small objects
  bool shadowCasters = false;        // only opaque, lit draws that cast shadows
};

struct BatchRange {
  int firstOpaque = 0, opaqueCount = 0;  // indices into batches()
  int firstBlended = 0, blendedCount = 0;
};

class DrawBatcher {
 public:
  explicit DrawBatcher(const MeshStore& meshes) : meshes_(meshes) {}

  // Starts a frame: drops last frame's batches and instances, keeps the memory.
  void begin();
  // Adds the batches of one view; returns where they are in batches(). Draws whose entry in
  // `skip` is set (drawn another way, from merged buffers) are left out.
  BatchRange add(const BatchView& view, const std::vector<MeshDraw>& draws,
                 const std::vector<std::uint8_t>* skip = nullptr);

  const std::vector<DrawBatch>& batches() const { return batches_; }
  // kInstanceTexels vec4s per instance.
  const std::vector<glm::vec4>& instances() const { return instances_; }
  int culled() const { return culled_; }

 private:
  struct Visible {
    const MeshDraw* draw;
    float depth;
    bool mirrored;
  };
  void pack(const MeshDraw& draw);
  void emit(std::vector<Visible>& list, bool opaque);

  const MeshStore& meshes_;
  std::vector<Visible> opaque_, blended_;
  std::vector<DrawBatch> batches_, groupScratch_;
  std::vector<float> groupDepth_;
  std::vector<int> groupOrder_;
  std::vector<glm::vec4> instances_;
  int culled_ = 0;
};

// The six planes (ax + by + cz + d >= 0 inside) of a view-projection's frustum.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& viewProjection);
  bool sphereInside(const glm::vec3& centre, float radius) const;
};

}  // namespace kb
