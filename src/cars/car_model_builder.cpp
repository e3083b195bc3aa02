#include "cars/car_model_builder.h"

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/model/model_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace kb {

namespace {

const char* kWheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

// The top-level node a node hangs under.
int topOf(const Model& m, int node) {
  while (m.nodes[static_cast<std::size_t>(node)].parent >= 0)
    node = m.nodes[static_cast<std::size_t>(node)].parent;
  return node;
}

// What is drawn as one mesh: the body's parts of one material (the lamps the game switches apart
// from the rest), or a wheel's parts of one material; few meshes keep the draw calls few.
struct Group {
  std::string name, material;
  glm::vec4 colour{1.0f};
};

bool isWheel(const std::string& name) {
  for (const char* w : kWheels)
    if (name == w) return true;
  return false;
}

std::string groupName(const Model& m, const ModelPart& p) {
  const std::string& node = m.nodes[static_cast<std::size_t>(p.node)].name;
  if (node.rfind("Brake Lamp", 0) == 0) return "Brake Lamps";
  if (node.rfind("Reverse Lamp", 0) == 0) return "Reverse Lamps";
  if (p.material == "HeadLamp") return "Head Lamps";
  return p.material;
}

// The body's groups, or those of the first wheel (every wheel is drawn with its meshes).
std::vector<Group> groupsOf(const Model& m, bool wheel) {
  std::vector<Group> out;
  for (const ModelPart& p : m.parts) {
    const std::string& top = m.nodes[static_cast<std::size_t>(topOf(m, p.node))].name;
    if (wheel ? top != kWheels[0] : isWheel(top)) continue;
    const std::string name = wheel ? "Wheel " + p.material : groupName(m, p);
    bool known = false;
    for (const Group& g : out) known = known || g.name == name;
    if (!known) out.push_back({name, p.material, p.colour});
  }
  return out;
}

// Merges each group's parts into one mesh, in the car's frame (a wheel's about its centre).
void registerGroups(RenderSystem& rs, const Model& m, const std::string& prefix) {
  std::map<std::string, MeshData> meshes;
  for (const ModelPart& p : m.parts) {
    const int top = topOf(m, p.node);
    const std::string& topName = m.nodes[static_cast<std::size_t>(top)].name;
    const bool wheel = topName == kWheels[0];
    if (!wheel && isWheel(topName)) continue;
    const std::string name = wheel ? "Wheel " + p.material : groupName(m, p);
    glm::mat4 place = m.nodeMatrix(p.node);
    if (wheel) place = glm::inverse(m.nodeMatrix(top)) * place;
    appendPlaced(meshes[name], p.mesh, place);
  }
  for (auto& [name, mesh] : meshes) rs.registerMesh(prefix + name, std::move(mesh));
}

}  // namespace

const char* carModelFile(const CarShape& shape) {
  static const std::pair<const char*, const char*> kFiles[] = {{"Hatchback", "cars/hatchback.glb"},
                                                               {"Saloon", "cars/saloon.glb"},
                                                               {"Pick-up", "cars/pickup.glb"},
                                                               {"Sports car", "cars/sports.glb"},
                                                               {"Van", "cars/van.glb"}};
  for (const auto& [name, file] : kFiles)
    if (std::strcmp(name, shape.name) == 0) return file;
  return nullptr;
}

glm::vec3 carWheelPlace(const CarShape& s, int wheel) {
  const float halfTrack = (s.width + kChassisExtraWidth) * 0.5f - kWheelWidth * 0.6f;
  const float axle = s.length * 0.5f - 0.75f;
  return {wheel % 2 == 0 ? -halfTrack : halfTrack, s.wheelRadius, wheel < 2 ? axle : -axle};
}

std::optional<CarLamps> buildCarFromModel(Engine& engine, GameObject& car, const CarShape& shape,
                                          float groundY) {
  const char* file = carModelFile(shape);
  const Model* model = file ? engine.service<ModelCache>().get(file) : nullptr;
  if (!model) return std::nullopt;
  RenderSystem& rs = engine.service<RenderSystem>();
  const std::string prefix = std::string("model:") + file + "#";
  if (!rs.registeredMesh(prefix + "Paint")) registerGroups(rs, *model, prefix);

  CarLamps lamps;
  auto draw = [&](GameObject& parent, const Group& g, glm::vec3 at) {
    GameObject& o = engine.createObject(g.name, &parent);
    o.transform().setLocalPosition(at);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.meshName = prefix + g.name;
    m.color = g.material == "Paint"  ? Color::hex(shape.paint)
              : g.material == "Trim" ? Color::hex(shape.trim)
                                     : Color::rgb(g.colour.r, g.colour.g, g.colour.b);
    m.unlit = g.material == "HeadLamp";
    if (g.name == "Brake Lamps") lamps.brake[0] = Ref(&m);
    if (g.name == "Reverse Lamps") lamps.reverse[0] = Ref(&m);
  };
  for (const Group& g : groupsOf(*model, false))
    if (rs.registeredMesh(prefix + g.name)) draw(car, g, glm::vec3(0, groundY, 0));
  const std::vector<Group> wheel = groupsOf(*model, true);
  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.createObject(kWheels[i], &car);
    w.transform().setLocalPosition(carWheelPlace(shape, i) + glm::vec3(0, groundY, 0));
    for (const Group& g : wheel) draw(w, g, glm::vec3(0.0f));
  }
  lightBrakeLamps(lamps, false);
  lightReverseLamps(lamps, false);
  return lamps;
}

}  // namespace kb
