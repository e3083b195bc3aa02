// Still geometry merged at the GPU: opaque draws that keep the same placement, mesh and
// material frame after frame are baked in world space into one vertex buffer per material
// (texture, layers, shadow casting), grouped in chunks of a grid on the ground, so a view draws
// each material's visible chunks with one multi-draw instead of an instance each. What moves
// or changes leaves its chunk at once and is drawn instanced; it is merged again only after
// staying still for longer each time it changed, so blinking or moving things stay instanced.
#pragma once

#include "platform/render/gl_api.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_batcher.h"
#include "platform/render/render_types.h"

namespace kb {

class MeshStore;

struct StaticChunk {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
  bool small = false;  // only objects under a metre and a half across: culled like them
  GLsizei indexCount = 0;
  std::uintptr_t indexOffset = 0;  // bytes into the material's index buffer
  int objects = 0;
};

struct StaticMaterial {
  TextureId texture = kNoTexture;
  LayerMask layers = kDefaultLayer;
  bool castsShadow = true;
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  std::vector<StaticChunk> chunks;
  int members = 0;
  bool dirty = false;
};

class StaticGeometry {
 public:
  // Frames a draw must stay unchanged before it is first merged.
  static constexpr int kStillFrames = 20;
  static constexpr float kCellSize = 32.0f;

  explicit StaticGeometry(const MeshStore& meshes) : meshes_(meshes) {}
  ~StaticGeometry();
  StaticGeometry(const StaticGeometry&) = delete;
  StaticGeometry& operator=(const StaticGeometry&) = delete;

  // Compares the frame's draws with the frames before, merges or lets go of draws and
  // rebuilds the buffers of materials whose members changed. Then merged()[i] says whether
  // draws[i] is drawn from the merged buffers.
  void update(const std::vector<MeshDraw>& draws);
  const std::vector<std::uint8_t>& merged() const { return merged_; }
  const std::vector<StaticMaterial>& materials() const { return materials_; }
  // The chunks of one material a view sees, as the counts and byte offsets of
  // glMultiDrawElements, neighbouring chunks joined into one range (a software renderer pays
  // for every range it is given) (the vectors are refilled, keeping their memory); returns the
  // objects they hold and adds those left out to `culled`.
  int gather(int material, const BatchView& view, const Frustum& frustum,
             std::vector<GLsizei>& counts, std::vector<const void*>& offsets, int& culled);
  // Forgets everything merged (drawn instanced again until still anew).
  void clear();
  int rebuilds() const { return rebuilds_; }

 private:
  struct Track {
    MeshDraw draw;
    long seen = 0;
    int still = 0;
    int changes = 0;
    int material = -1;
  };
  int materialFor(const MeshDraw& draw);
  void rebuild(int material);
  bool mergeable(const MeshDraw& draw) const;

  // The merged buffers' vertex: everything the instanced path reads per instance is baked in.
  struct MergedVertex {
    glm::vec3 position;  // world
    glm::vec3 normal;    // world, unit length
    glm::vec2 uv;        // after the draw's UV mode, scale and offset
    glm::vec4 colour;
    glm::vec2 flags;  // x unlit, y UV mode (the fragment shader splits facades in floors)
  };
  struct Member {
    const MeshDraw* draw;
    int cellX, cellZ;
    bool small;
  };

  const MeshStore& meshes_;
  std::vector<Member> members_;
  std::vector<MergedVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::unordered_map<std::uint64_t, Track> tracks_;
  std::vector<std::uint8_t> merged_;
  std::vector<StaticMaterial> materials_;
  long frame_ = 0;
  int rebuilds_ = 0;
};

}  // namespace kb
