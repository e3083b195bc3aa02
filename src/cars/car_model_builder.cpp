#include "cars/car_model_builder.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/model/model_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_images.h"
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

bool isWheel(const std::string& name) {
  for (const char* w : kWheels)
    if (name == w) return true;
  return false;
}

// The lamps a driven car switches, drawn apart from its body; "" for the rest.
std::string switchedLamps(const Model& m, const ModelPart& p) {
  const std::string& node = m.nodes[static_cast<std::size_t>(p.node)].name;
  if (node.rfind("Brake Lamp", 0) == 0) return "Brake Lamps";
  if (node.rfind("Reverse Lamp", 0) == 0) return "Reverse Lamps";
  return "";
}

// The model's materials by name: the swatches of its palette, in this order.
std::vector<std::string> materialsOf(const Model& m) {
  std::set<std::string> names;
  for (const ModelPart& p : m.parts) names.insert(p.material);
  return {names.begin(), names.end()};
}

// A swatch the draw's colour leaves as it is (alpha 0).
std::uint32_t opaqueSwatch(std::uint32_t rgb) {
  return rgb << 8;
}

std::uint32_t swatchOf(const glm::vec4& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return opaqueSwatch(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
}

// The car's palette: the paint white and tinted by the draw's colour (so one mesh serves every
// paint), the trim in the shape's colour, the rest in the model's.
std::string paletteOf(const Model& m, const CarShape& shape) {
  std::vector<std::uint32_t> swatches;
  for (const std::string& material : materialsOf(m)) {
    std::uint32_t swatch = 0xFFFFFFFFu;
    if (material == "Trim") {
      swatch = opaqueSwatch(shape.trim);
    } else if (material != "Paint") {
      for (const ModelPart& p : m.parts)
        if (p.material == material) {
          swatch = swatchOf(p.colour);
          break;
        }
    }
    swatches.push_back(swatch);
  }
  return paletteName(swatches);
}

// Merges the parts into few meshes in the car's frame, each vertex on its material's swatch:
// "Body" (all of the body), "Body Driven" (without the switched lamps), the switched lamps,
// and "Wheel" (the first wheel's parts about its centre; every wheel is drawn with it).
void registerMeshes(RenderSystem& rs, const Model& m, const std::string& prefix) {
  const std::vector<std::string> materials = materialsOf(m);
  const int count = static_cast<int>(materials.size());
  std::map<std::string, MeshData> meshes;
  for (const ModelPart& p : m.parts) {
    const int top = topOf(m, p.node);
    const std::string& topName = m.nodes[static_cast<std::size_t>(top)].name;
    const bool wheel = topName == kWheels[0];
    if (!wheel && isWheel(topName)) continue;
    const int slot = static_cast<int>(std::find(materials.begin(), materials.end(), p.material) -
                                      materials.begin());
    MeshData part = p.mesh;
    part.uvs.assign(part.positions.size(), paletteUv(slot, count));
    glm::mat4 place = m.nodeMatrix(p.node);
    if (wheel) {
      appendPlaced(meshes["Wheel"], part, glm::inverse(m.nodeMatrix(top)) * place);
      continue;
    }
    appendPlaced(meshes["Body"], part, place);
    const std::string lamps = switchedLamps(m, p);
    appendPlaced(meshes[lamps.empty() ? "Body Driven" : lamps], part, place);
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
                                          float groundY, bool switchedLampsApart) {
  const char* file = carModelFile(shape);
  const Model* model = file ? engine.service<ModelCache>().get(file) : nullptr;
  if (!model) return std::nullopt;
  RenderSystem& rs = engine.service<RenderSystem>();
  const std::string prefix = std::string("model:") + file + "#";
  if (!rs.registeredMesh(prefix + "Body")) registerMeshes(rs, *model, prefix);
  const std::string palette = paletteOf(*model, shape);

  auto draw = [&](GameObject& parent, const std::string& name, const std::string& mesh,
                  glm::vec3 at) -> MeshRenderer* {
    if (!rs.registeredMesh(prefix + mesh)) return nullptr;
    GameObject& o = engine.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.meshName = prefix + mesh;
    m.texture = palette;
    m.color = Color::hex(shape.paint);
    return &m;
  };
  const glm::vec3 ground(0, groundY, 0);
  CarLamps lamps;
  if (switchedLampsApart) {
    draw(car, "Body", "Body Driven", ground);
    // The lamps' own colours, not the palette's: lit and unlit they are the draw's colour.
    for (const char* name : {"Brake Lamps", "Reverse Lamps"})
      if (MeshRenderer* m = draw(car, name, name, ground)) {
        m->texture.clear();
        (name[0] == 'B' ? lamps.brake : lamps.reverse)[0] = Ref(m);
      }
  } else {
    draw(car, "Body", "Body", ground);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.createObject(kWheels[i], &car);
    w.transform().setLocalPosition(carWheelPlace(shape, i) + ground);
    draw(w, "Wheel", "Wheel", glm::vec3(0.0f));
  }
  lightBrakeLamps(lamps, false);
  lightReverseLamps(lamps, false);
  return lamps;
}

}  // namespace kb
