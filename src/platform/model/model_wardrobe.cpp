#include "platform/model/model_wardrobe.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/model/avatar_model.h"
#include "platform/model/model_cache.h"

namespace kb {

void ModelWardrobe::dressHumanoid(Avatar& humanoid, Log& log) {
  const char* file = "people/humanoid.glb";
  const Model* model = engine_.service<ModelCache>().get(file);
  if (!model) return;
  std::string error;
  if (!dressAvatar(humanoid, *model, {"Skin", "Shirt", "Trousers", "Shoes", "Hair"}, &error))
    log.error(std::string("model ") + file + ": " + error + "; the humanoid keeps its boxes");
}

void provideModelWardrobe(Engine& engine) {
  engine.provide<AvatarWardrobe>(std::make_shared<ModelWardrobe>(engine));
}

}  // namespace kb
