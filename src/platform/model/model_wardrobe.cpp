/*
 * Fetches models through the shared cache and fits them to avatars by the humanoid slots, either
 * dressing the avatar in place or returning a separate mesh. A model the cache cannot supply ends
 * the work without a message, since the cache logs load errors; one that loads but does not fit is
 * logged here.
 */
#include "platform/model/model_wardrobe.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/model/avatar_model.h"
#include "platform/model/model_cache.h"

namespace kb {

void ModelWardrobe::dressHumanoid(Avatar& humanoid, Log& log) {
  const char* file = avatarModelFile(humanoid.name);
  if (!file) return;
  const Model* model = engine_.service<ModelCache>().get(file);
  if (!model) return;
  std::string error;
  // Clips are taken only once the mesh has fitted.
  if (dressAvatar(humanoid, *model, humanoidSlots(), &error))
    takeClips(humanoid, *model);
  else
    log.error(std::string("model ") + file + ": " + error + "; the humanoid keeps its boxes");
}

std::unique_ptr<SkinnedMeshData> ModelWardrobe::look(const Avatar& avatar, const std::string& file,
                                                     Log& log) {
  const Model* model = engine_.service<ModelCache>().get(file);
  if (!model) return nullptr;
  std::string error;
  if (std::optional<SkinnedMeshData> mesh = meshForAvatar(avatar, *model, humanoidSlots(), &error))
    return std::make_unique<SkinnedMeshData>(std::move(*mesh));
  log.error("model " + file + ": " + error + "; " + avatar.name + " keeps its own look");
  return nullptr;
}

void provideModelWardrobe(Engine& engine) {
  engine.provide<AvatarWardrobe>(std::make_shared<ModelWardrobe>(engine));
}

}  // namespace kb
