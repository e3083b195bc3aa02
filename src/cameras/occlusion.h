// Keeps a follow camera from looking through walls, posts and buildings: when something
// solid stands between the point the camera watches and where it wants to be, the camera
// comes in to just in front of it. Rays against the physics world, one down the middle and
// four around it, so a post's edge counts as well as its middle.
#pragma once
#include <glm/glm.hpp>

namespace kb {

class Engine;
class GameObject;

// Where the camera may stand: `wanted` when the way from `focus` is clear, else the nearest
// blocked distance less `radius` (never closer than minDistance to the focus). Hits on the
// target itself (and its parts) do not count.
glm::vec3 unoccludedPosition(Engine& engine, const GameObject* target, glm::vec3 focus,
                             glm::vec3 wanted, float radius = 0.3f, float minDistance = 1.0f);

}  // namespace kb
