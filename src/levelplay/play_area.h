// The box a level is played in. Walls and buildings keep the car and the character inside; if a
// body gets out anyway (a physics glitch), it is put back where it last stood safely inside, near
// where it left, with one log line, and the level goes on.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/component.h"

namespace kb {

class PlayArea : public Component {
 public:
  glm::vec3 min{-60.0f, -5.0f, -60.0f};
  glm::vec3 max{60.0f, 40.0f, 60.0f};
  std::vector<Ref<GameObject>> bodies;  // the character and the car of the level

  void onEnable() override;
  void update() override;

  bool contains(glm::vec3 p) const;

 private:
  struct Tracked {
    glm::vec3 safe{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double sampled = -1.0;
    bool known = false;
  };
  void putBack(GameObject& body, Tracked& t);

  std::vector<Tracked> tracked_;
};

}  // namespace kb
