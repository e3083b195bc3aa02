// What a component hears when bodies touch, and the interface events it may receive.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/ref.h"

namespace kb {

class GameObject;
class Component;

struct Contact {
  Ref<GameObject> otherObject;  // the object of the other collider
  Ref<Component> otherCollider;
  std::string otherTag;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // pointing from the other body towards this one
  glm::vec3 relativeVelocity{0.0f};
};

struct InterfaceEvent {
  enum class Kind { Press, Drag, Release };
  Kind kind = Kind::Press;
  glm::vec2 position{0.0f};  // screen pixels, origin top-left
  int pointer = 0;
  bool used = false;
};

}  // namespace kb
