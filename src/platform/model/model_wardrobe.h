// The humanoid's look and clips from assets/models/people/humanoid.glb, and the other looks of
// assets/models/people/: the wardrobe the app gives the engine's avatars (where a file does not
// load or fit, the avatar keeps its boxes).
#pragma once
#include "platform/anim/avatar.h"

namespace kb {

class Engine;

class ModelWardrobe : public AvatarWardrobe {
 public:
  explicit ModelWardrobe(Engine& engine) : engine_(engine) {}
  void dressHumanoid(Avatar& humanoid, Log& log) override;
  std::unique_ptr<SkinnedMeshData> look(const Avatar& avatar, const std::string& file,
                                        Log& log) override;

 private:
  Engine& engine_;
};

// Gives `engine` a ModelWardrobe as its AvatarWardrobe.
void provideModelWardrobe(Engine& engine);

}  // namespace kb
