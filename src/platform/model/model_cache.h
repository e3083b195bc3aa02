// The models a run has read, by file: each file is read once, and one that cannot be used is
// reported once (one error line) and then stays refused, so its users fall back quietly.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/model/model.h"

namespace kb {

class Engine;

class ModelCache {
 public:
  explicit ModelCache(Engine& engine) : engine_(engine) {}
  // A model of assets/models (`file` relative to it, e.g. "cars/hatchback.glb"); null when the
  // file is missing or broken.
  const Model* get(const std::string& file);
  std::size_t size() const { return models_.size(); }

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<const Model>> models_;
};

}  // namespace kb
