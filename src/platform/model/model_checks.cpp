// Installs the model loader as the inspector of model fields and the reader of the clips an
// avatar's states name (core/model_field_check.h).
#include "platform/core/model_field_check.h"
#include "platform/model/gltf_loader.h"

namespace kb {

namespace {

std::string inspect(const std::filesystem::path& file, const std::string& node, ModelNeeds needs) {
  ModelLoad load = loadModelFile(file);
  if (!load.model) return "cannot be used (" + load.error + ")";
  if (!node.empty() && load.model->findNode(node) < 0) return "has no node \"" + node + "\"";
  if (needs == ModelNeeds::Skin && load.model->skinned.vertices.empty())
    return "has no skinned mesh";
  return {};
}

std::string readClips(const std::filesystem::path& file, std::vector<std::string>& clips) {
  ModelLoad load = loadModelFile(file);
  if (!load.model) return load.error;
  for (const AnimationClip& clip : load.model->clips) clips.push_back(clip.name);
  return {};
}

[[maybe_unused]] const bool installed =
    (modelInspector() = &inspect, modelClipReader() = &readClips, true);

}  // namespace

}  // namespace kb
