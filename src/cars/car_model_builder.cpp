#include "cars/car_model_builder.h"

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <string>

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

void place(GameObject& o, const glm::mat4& m, glm::vec3 offset) {
  const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                        glm::length(glm::vec3(m[2])));
  const glm::mat3 turn(glm::vec3(m[0]) / scale.x, glm::vec3(m[1]) / scale.y,
                       glm::vec3(m[2]) / scale.z);
  o.transform().setLocalPosition(glm::vec3(m[3]) + offset);
  o.transform().setLocalRotation(glm::normalize(glm::quat_cast(turn)));
  o.transform().setLocalScale(scale);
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
  const glm::vec3 ground(0, groundY, 0);

  GameObject* wheels[4] = {};
  for (int i = 0; i < 4; ++i) {
    wheels[i] = &engine.createObject(kWheels[i], &car);
    wheels[i]->transform().setLocalPosition(carWheelPlace(shape, i) + ground);
  }
  CarLamps lamps;
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    const ModelPart& part = model->parts[i];
    const std::string mesh = std::string("model:") + file + "#" + std::to_string(i);
    if (!rs.registeredMesh(mesh)) rs.registerMesh(mesh, part.mesh);
    const int top = topOf(*model, part.node);
    const std::string& topName = model->nodes[static_cast<std::size_t>(top)].name;
    GameObject* parent = &car;
    glm::mat4 placement = model->nodeMatrix(part.node);
    glm::vec3 offset = ground;
    for (int w = 0; w < 4; ++w)
      if (topName == kWheels[w] && top != part.node) {  // a wheel's part, about its centre
        parent = wheels[w];
        placement = glm::inverse(model->nodeMatrix(top)) * placement;
        offset = glm::vec3(0.0f);
      }
    const std::string& name = model->nodes[static_cast<std::size_t>(part.node)].name;
    GameObject& o = engine.createObject(name, parent);
    place(o, placement, offset);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.meshName = mesh;
    m.color = part.material == "Paint"  ? Color::hex(shape.paint)
              : part.material == "Trim" ? Color::hex(shape.trim)
                                        : Color::rgb(part.colour.r, part.colour.g, part.colour.b);
    m.unlit = part.material == "HeadLamp";
    for (int side = 0; side < 2; ++side) {
      if (name == (side == 0 ? "Brake Lamp L" : "Brake Lamp R")) lamps.brake[side] = Ref(&m);
      if (name == (side == 0 ? "Reverse Lamp L" : "Reverse Lamp R")) lamps.reverse[side] = Ref(&m);
    }
  }
  lightBrakeLamps(lamps, false);
  lightReverseLamps(lamps, false);
  return lamps;
}

}  // namespace kb
