// What the two showrooms (the car store and the model selection) share: the cars or models on
// their shelf, the store camera gliding to the one on show, stepping through them with Next and
// Previous, its name, and the Select / SELECTED buttons of one that is the player's to choose.
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace kb {

class Camera;
class GameObject;
class Log;
class Settings;
class Text;

namespace showroom {

inline constexpr float kCameraDistance = 15.0f;
inline constexpr float kCameraSpeed = 5.0f;

// The entries a showroom can show: `items`, but never more than its specs hold.
int count(int items, std::size_t specs);
// The one error line of an opening whose Items is more than its specs hold.
void reportShortShelf(Log& log, const char* screen, int items, std::size_t specs);
// The scene check both showrooms share: Items fits the specs and arrayIndex names an entry.
std::string checkShelf(int items, std::size_t specs, int arrayIndex, const char* entry);

// Moves `index` one on (delta > 0) or back within 0 … items - 1; false when it stayed.
bool step(int& index, int delta, int items);

// `t` of the way from `from` to `to`, with `t` held in 0 … 1.
float approach(float from, float to, float t);
glm::vec3 approach(const glm::vec3& from, const glm::vec3& to, float t);

// The store camera's glide, once a frame after the updates: towards the point kCameraDistance
// behind the entry at `itemPos` (along the camera's own forward), raised by `offset`.
void glideCamera(Camera* camera, const glm::vec3& itemPos, const glm::vec3& offset, float dt);

// The name of the entry on show, when the showroom names it.
void showName(Text* text, const std::vector<std::string>& names, int index);

// An entry the player may choose, on show: the chosen one ("EquipedItem") shows SELECTED where
// Select stood, any other Select, and Buy goes. True when it is the chosen one.
bool showChoice(Settings& settings, int index, const Ref<GameObject>& buy,
                const Ref<GameObject>& select, const Ref<GameObject>& selected);

}  // namespace showroom
}  // namespace kb
