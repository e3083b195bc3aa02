// The humanoid's look from assets/models/people/humanoid.glb: the wardrobe the app gives the
// engine's avatars (where the file does not load or fit, the humanoid keeps its boxes).
#pragma once
#include "platform/anim/avatar.h"

namespace kb {

class Engine;

class ModelWardrobe : public AvatarWardrobe {
 public:
  explicit ModelWardrobe(Engine& engine) : engine_(engine) {}
  void dressHumanoid(Avatar& humanoid, Log& log) override;

 private:
  Engine& engine_;
};

// Gives `engine` a ModelWardrobe as its AvatarWardrobe.
void provideModelWardrobe(Engine& engine);

}  // namespace kb
