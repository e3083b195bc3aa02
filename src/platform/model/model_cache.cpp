/*
 * Loads a model on its first request and answers later ones from the map, where a failed load is
 * kept as null.
 */
#include "platform/model/model_cache.h"

#include "platform/core/engine.h"
#include "platform/model/gltf_loader.h"
#include "platform/render/sprite.h"

namespace kb {

const Model* ModelCache::get(const std::string& file) {
  auto it = models_.find(file);
  if (it == models_.end()) {
    ModelLoad load = loadModelFile(engine_.service<AssetDirectory>().root / "models" / file);
    if (!load.error.empty()) engine_.log().error("model " + load.error);
    it = models_.emplace(file, std::move(load.model)).first;
  }
  // The map keeps ownership; callers only borrow the pointer.
  return it->second.get();
}

}  // namespace kb
