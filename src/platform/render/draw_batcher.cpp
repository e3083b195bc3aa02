/*
 * After begin, each add call handles one view and appends to batch and instance lists shared by
 * the frame; the returned range tells which batches are that view's. add filters draws into opaque
 * and blended lists, emit sorts and groups them, and pack writes instance data in sorted order, so
 * a batch covers one contiguous run. The lists hold pointers into the caller's draws, used only
 * within that add call.
 */
#include "platform/render/draw_batcher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <numeric>

#include "platform/render/mesh_store.h"
#include "platform/render/scene_shaders.h"

namespace kb {

// Rows are gathered by hand because glm indexes columns first. A point is inside when -w <= x, y,
// z <= w, so the last row plus or minus each other row gives a plane.
Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Unit normals turn the plane value into a world distance, which sphereInside can compare with a
  // radius.
  for (glm::vec4& p : planes) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::sphereInside(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

void DrawBatcher::begin() {
  batches_.clear();
  instances_.clear();
  culled_ = 0;
}

BatchRange DrawBatcher::add(const BatchView& view, const std::vector<MeshDraw>& draws,
                            const std::vector<std::uint8_t>* skip) {
  opaque_.clear();
  blended_.clear();
  const Frustum frustum(view.viewProjection);
  // A skip list of another length is ignored as a whole.
  const bool skipping = skip && skip->size() == draws.size();
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& draw = draws[i];
    if (skipping && (*skip)[i]) continue;
    if ((draw.layers & view.mask) == 0 || draw.colour.a <= 0.0f) continue;
    const bool blended = draw.colour.a < 1.0f;
    if (view.shadowCasters && (blended || draw.unlit || !draw.castsShadow)) continue;
    const GpuMesh* mesh = meshes_.find(draw.mesh);
    if (!mesh) continue;
    const glm::mat3 m(draw.model);
    // The largest axis scale keeps the sphere around the mesh when scales differ: radius 0.5 under
    // scales 1, 3, 2 becomes 1.5.
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    const glm::vec3 centre = glm::vec3(draw.model * glm::vec4(mesh->centre, 1.0f));
    const float radius = mesh->radius * scale;
    const float depth = glm::dot(centre - view.eye, view.forward);
    // Measured to the sphere's near side: at depth 103 with radius 5 and a limit of 100, the 98
    // keeps the draw.
    const bool far = view.drawDistance > 0.0f && depth - radius > view.drawDistance;
    const bool smallFar = view.smallObjectDistance > 0.0f && radius < 0.75f &&
                          depth - radius > view.smallObjectDistance;
    if (far || smallFar || !frustum.sphereInside(centre, radius)) {
      // Counts distance and frustum rejections only, summed over views until begin.
      ++culled_;
      continue;
    }
    const bool mirrored = glm::determinant(m) < 0.0f;
    (blended ? blended_ : opaque_).push_back({&draw, depth, mirrored});
  }
  BatchRange range;
  range.firstOpaque = static_cast<int>(batches_.size());
  emit(opaque_, true);
  range.opaqueCount = static_cast<int>(batches_.size()) - range.firstOpaque;
  range.firstBlended = static_cast<int>(batches_.size());
  emit(blended_, false);
  range.blendedCount = static_cast<int>(batches_.size()) - range.firstBlended;
  return range;
}

void DrawBatcher::emit(std::vector<Visible>& list, bool opaque) {
  auto sameState = [](const Visible& a, const Visible& b) {
    return a.draw->mesh == b.draw->mesh && a.draw->texture == b.draw->texture &&
           a.mirrored == b.mirrored;
  };
  if (opaque) {
    // State comes first so that equal states end up adjacent, as the grouping needs; depth comes
    // last so that a group's first instance is its nearest.
    std::sort(list.begin(), list.end(), [](const Visible& a, const Visible& b) {
      if (a.draw->texture != b.draw->texture) return a.draw->texture < b.draw->texture;
      if (a.draw->mesh != b.draw->mesh) return a.draw->mesh < b.draw->mesh;
      if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
      return a.depth < b.depth;
    });
  } else {
    std::sort(list.begin(), list.end(),
              [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  }
  // Groups of one state, in list order.
  groupScratch_.clear();
  groupDepth_.clear();
  const int base = static_cast<int>(instances_.size()) / kInstanceTexels;
  // Only neighbours merge, so blended order survives: states A, A, B, A from far to near give
  // batches of 2, 1 and 1.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Visible& v = list[i];
    if (i == 0 || !sameState(list[i - 1], v)) {
      groupScratch_.push_back(
          {v.draw->mesh, v.draw->texture, v.mirrored, base + static_cast<int>(i), 0});
      groupDepth_.push_back(v.depth);
    }
    ++groupScratch_.back().count;
    pack(*v.draw);
  }
  if (!opaque) {
    batches_.insert(batches_.end(), groupScratch_.begin(), groupScratch_.end());
    return;
  }
  // Nearest groups first, so the depth test rejects hidden pixels before they are shaded.
  groupOrder_.resize(groupScratch_.size());
  // Only the batches are reordered; their first indices still point at the instances already
  // packed.
  std::iota(groupOrder_.begin(), groupOrder_.end(), 0);
  std::sort(groupOrder_.begin(), groupOrder_.end(),
            [&](int a, int b) { return groupDepth_[a] < groupDepth_[b]; });
  for (int g : groupOrder_) batches_.push_back(groupScratch_[g]);
}

// Pushes seven vec4s, and kInstanceTexels must match that count, since emit divides by it to
// number the instances.
void DrawBatcher::pack(const MeshDraw& d) {
  instances_.push_back(d.model[0]);
  instances_.push_back(d.model[1]);
  instances_.push_back(d.model[2]);
  instances_.push_back(d.model[3]);
  instances_.push_back(d.colour);
  instances_.push_back(glm::vec4(d.textureOffset, d.textureScale));
  instances_.push_back(glm::vec4(d.unlit ? 1.0f : 0.0f, static_cast<float>(d.uvMode), 0.0f, 0.0f));
}

}  // namespace kb
