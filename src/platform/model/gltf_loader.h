// Reads glTF 2.0 models (.glb, or .gltf with its buffers embedded). Anything the engine cannot
// draw as the file means is refused with one line naming the file and the problem: a missing or
// truncated file, indices or accessors out of range, a skin with more bones than the skinning
// shader takes, a clip moving a node that is not a bone, an extension or primitive mode we do
// not support.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/model/model.h"

namespace kb {

struct ModelLoad {
  std::shared_ptr<const Model> model;  // null on failure
  std::string error;                   // "<name>: <problem>", one line; empty on success
};

ModelLoad loadModelFile(const std::filesystem::path& file);
// `name` names the model in the error line.
ModelLoad parseModel(std::string_view bytes, const std::string& name);

}  // namespace kb
