/*
 * Looks for an animator above this object at start, resolves the bone name to an index once, then
 * copies that bone's world placement onto the object in each lateUpdate.
 */
#include "platform/anim/bone_attachment.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

void BoneAttachment::onStart() {
  GameObject* parent = gameObject().parent();
  animator_ = parent ? parent->getComponentInParent<Animator>() : nullptr;
  animatorRef_ = Ref<Component>(animator_);
  // The index is not looked up again later, so the animator must have bound its avatar by this
  // point.
  if (animator_ && animator_->avatarData()) index_ = animator_->avatarData()->skeleton.find(bone);
  if (!animator_ || index_ < 0)
    log().error(gameObject().path() + ": no animated bone \"" + bone +
                "\" above this object to follow");
}

void BoneAttachment::lateUpdate() {
  // The reference turns empty when the animator is destroyed, which the raw pointer cannot show.
  if (animator_ && !animatorRef_) animator_ = nullptr;
  if (!animator_ || index_ < 0) return;
  const glm::mat4 m = animator_->boneWorldMatrix(index_);
  transform().setPosition(glm::vec3(m[3]));
  transform().setRotation(glm::normalize(glm::quat_cast(glm::mat3(m))));
}

KB_COMPONENT(BoneAttachment) {
  t.field("bone", &BoneAttachment::bone);
}

}  // namespace kb
