// The field check of a model a scene names by file: "people/stocky.glb", or
// "items/hats.glb#Cap Crown" for one node of it. The name must lie inside the assets folder;
// where the validator gives that folder, the file must be in models/ and, read by the model
// loader (which installs itself as the inspector, so core never includes it), have the node
// and the skin the field needs.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_checks.h"

namespace kb {

enum class ModelNeeds { Nodes, Skin };

// Splits "file#node" into the file and the node (empty when there is no '#').
inline std::pair<std::string, std::string> splitModelName(const std::string& value) {
  const std::size_t hash = value.find('#');
  if (hash == std::string::npos) return {value, {}};
  return {value.substr(0, hash), value.substr(hash + 1)};
}

// Reads a model file and says what it lacks for a field ("" when it has it all).
using ModelInspector = std::string (*)(const std::filesystem::path& file, const std::string& node,
                                       ModelNeeds needs);
inline ModelInspector& modelInspector() {
  static ModelInspector inspector = nullptr;
  return inspector;
}

// Reads the names of a model file's clips; "" when it could, else what is wrong with the file.
using ModelClipReader = std::string (*)(const std::filesystem::path& file,
                                        std::vector<std::string>& clips);
inline ModelClipReader& modelClipReader() {
  static ModelClipReader reader = nullptr;
  return reader;
}

namespace fieldcheck {

inline auto modelFile(ModelNeeds needs) {
  return [needs](const std::string& value, const LoadContext& ctx) -> std::string {
    const auto [file, node] = splitModelName(value);
    if (std::string problem = assetName()(file); !problem.empty()) return problem;
    if (file.empty()) return node.empty() ? std::string() : "names a node but no model file";
    if (ctx.assetRoot().empty()) return {};
    const std::string relative = "models/" + file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ctx.assetRoot() / relative, ec))
      return "names " + relative + ", which is not in the assets folder";
    if (ModelInspector inspect = modelInspector()) {
      std::string problem = inspect(ctx.assetRoot() / relative, node, needs);
      if (!problem.empty()) return "names " + relative + ", which " + problem;
    }
    return {};
  };
}

}  // namespace fieldcheck
}  // namespace kb
