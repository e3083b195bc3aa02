// A character's body. With an Animator that has an avatar (on the object or a parent), it draws
// the avatar's skinned mesh in the animator's pose, each body part in its own colour (`color`
// is the shirt); `model` (MeshRenderer's field) names another look for the avatar: a skinned
// model of assets/models with the avatar's bones, e.g. "people/stocky.glb". Without an animator it
// draws its primitive like a MeshRenderer.
#pragma once

#include "platform/core/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"

namespace kb {

class Animator;
struct Avatar;
struct SkinnedMeshData;

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  Color skinColor = Color::hex(0xF1C27D);
  Color trousersColor = Color::hex(0x2D3436);
  Color shoeColor = Color::hex(0x3B2F2A);
  Color hairColor = Color::hex(0x4A3222);

  // The animator whose pose this body follows; nullptr when it draws a primitive.
  Animator* animator() const;
  // Adds this body to a frame as a skinned draw; false when it has no pose to follow.
  // Without `drawn` (no renderer will draw the frame: headless) the look is not read, and the
  // draw names the avatar's own mesh.
  bool appendTo(RenderFrame& frame, bool drawn = true) const;
  // The mesh drawn: the look `model` names where it fits the avatar, else the avatar's own.
  const SkinnedMeshData* shownMesh() const;

 private:
  mutable const Avatar* lookFor_ = nullptr;  // the avatar `look_` was fitted to
  mutable const SkinnedMeshData* look_ = nullptr;
};

}  // namespace kb
