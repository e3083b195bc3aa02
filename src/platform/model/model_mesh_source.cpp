// Installs the model cache as the source of the meshes MeshRenderers name by model
// (render/render_system.h): a node of a model with its children, merged, in the node's frame.
#include "platform/core/engine.h"
#include "platform/core/model_field_check.h"
#include "platform/model/model_cache.h"
#include "platform/render/render_system.h"

namespace kb {

namespace {

bool under(const Model& m, int node, int top) {
  for (; node >= 0; node = m.nodes[static_cast<std::size_t>(node)].parent)
    if (node == top) return true;
  return false;
}

std::optional<MeshData> meshOf(Engine& engine, const std::string& name) {
  const auto [file, node] = splitModelName(name);
  const Model* model = engine.service<ModelCache>().get(file);
  if (!model) return std::nullopt;  // the cache has said why
  const int top = node.empty() ? -1 : model->findNode(node);
  if (!node.empty() && top < 0) {
    engine.log().error("model " + file + ": has no node \"" + node + "\"; drawn as a primitive");
    return std::nullopt;
  }
  const glm::mat4 frame = top < 0 ? glm::mat4(1.0f) : glm::inverse(model->nodeMatrix(top));
  MeshData out;
  for (const ModelPart& p : model->parts) {
    if (top >= 0 && !under(*model, p.node, top)) continue;
    appendPlaced(out, p.mesh, frame * model->nodeMatrix(p.node));
  }
  if (out.indices.empty()) {
    engine.log().error("model " + name + ": has no triangles; drawn as a primitive");
    return std::nullopt;
  }
  return out;
}

[[maybe_unused]] const bool installed = (modelMeshSource() = &meshOf, true);

}  // namespace

}  // namespace kb
