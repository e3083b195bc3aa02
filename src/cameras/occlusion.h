// Keeps a follow camera from looking through walls, posts and buildings, and out of the car it
// follows: when something solid stands between the point the camera watches and where it wants
// to be, the camera comes in to just in front of it; when that would put it inside the car's own
// body (a car backed up to a wall), it rises over the roof instead and looks down. Rays against
// the physics world, one down the middle and four around it, so a post's edge counts as well as
// its middle.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

class Engine;
class GameObject;

// A box the camera must stay out of: the followed car's body.
struct KeepOut {
  glm::vec3 centre{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 half{0.0f};  // all zero: nothing to keep out of
};

// The followed object's body, when it is a car; an empty box for anything else.
KeepOut keepOutOf(const GameObject* target);

// How far along dir (unit) from `from` a ray leaves the box grown by `margin` on every side; 0
// when `from` is outside it.
float exitDistance(const KeepOut& box, glm::vec3 from, glm::vec3 dir, float margin);

// Where the camera may stand: `wanted` when the way from `focus` is clear, else the nearest
// blocked distance less `radius` (never closer than minDistance to the focus), and never inside
// `body`. Hits on the target itself (and its parts) do not count.
glm::vec3 unoccludedPosition(Engine& engine, const GameObject* target, glm::vec3 focus,
                             glm::vec3 wanted, const KeepOut& body = {}, float radius = 0.3f,
                             float minDistance = 1.0f);

}  // namespace kb
