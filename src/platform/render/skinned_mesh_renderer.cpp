/*
 * Turns a character's animator state into a skinned draw. The pose is appended to the bone list
 * that all bodies of the frame share, and the draw keeps only its start and length there.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/model_field_check.h"
#include "platform/core/type_builder.h"

namespace kb {

Animator* SkinnedMeshRenderer::animator() const {
  Animator* a = gameObject().getComponentInParent<Animator>();
  // An animator without an avatar or a pose counts as none, so callers use both without checking
  // again.
  return a && a->avatarData() && !a->skinMatrices().empty() ? a : nullptr;
}

bool SkinnedMeshRenderer::appendTo(RenderFrame& frame, bool drawn) const {
  const Animator* a = animator();
  if (!a) return false;
  const auto& skin = a->skinMatrices();
  if (skin.size() > static_cast<std::size_t>(kMaxSkinBones)) return false;
  SkinnedDraw d;
  d.mesh = drawn ? shownMesh() : &a->avatarData()->mesh;
  // The pose is in the animator's model space.
  d.model = a->transform().worldMatrix();
  const Color parts[] = {skinColor, color, trousersColor, shoeColor, hairColor};
  // Parts past the five listed take `color`.
  for (int i = 0; i < kMaxSkinParts; ++i) d.partColours[i] = parts[i < 5 ? i : 1].vec();
  // Taken before the insert below: with 40 matrices already held, this body's run starts at 40.
  d.firstBone = static_cast<std::uint32_t>(frame.boneMatrices.size());
  d.boneCount = static_cast<std::uint32_t>(skin.size());
  // The mask keeps the shift within 32 bits, so layer 33 becomes bit 1.
  d.layers = 1u << (layer & 31);
  d.castsShadow = castShadows;
  frame.boneMatrices.insert(frame.boneMatrices.end(), skin.begin(), skin.end());
  frame.skinned.push_back(d);
  return true;
}

const SkinnedMeshData* SkinnedMeshRenderer::shownMesh() const {
  const Animator* a = animator();
  if (!a) return nullptr;
  const Avatar* avatar = a->avatarData();
  if (model.empty()) return &avatar->mesh;
  // A failed lookup is remembered too, so it is not repeated while the avatar stays the same.
  if (lookFor_ != avatar) {
    lookFor_ = avatar;
    look_ = engine().service<AvatarLibrary>().look(*avatar, model);
  }
  return look_ ? look_ : &avatar->mesh;
}

KB_COMPONENT(SkinnedMeshRenderer) {
  t.base<MeshRenderer>()
      .field("skinColor", &SkinnedMeshRenderer::skinColor)
      .field("trousersColor", &SkinnedMeshRenderer::trousersColor)
      .field("shoeColor", &SkinnedMeshRenderer::shoeColor)
      .field("hairColor", &SkinnedMeshRenderer::hairColor)
      .field("model", &SkinnedMeshRenderer::model, fieldcheck::modelFile(ModelNeeds::Skin));
}

}  // namespace kb
