/*
 * Stateless steps for a screen that shows one entry of a shelf at a time. The caller owns the
 * index and the widgets: it moves the index with the stepping function, then refreshes name and
 * buttons from it, and calls the glide each frame. Null widgets are skipped, so a scene may leave
 * them out.
 */
#include "store/showroom.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "store/store_common.h"

namespace kb::showroom {

// With 12 items and 10 specs this gives 10; a negative item count gives 0.
int count(int items, std::size_t specs) {
  return std::clamp(items, 0, static_cast<int>(specs));
}

void reportShortShelf(Log& log, const char* screen, int items, std::size_t specs) {
  if (items > static_cast<int>(specs))
    log.error(std::string(screen) + ": Items is " + std::to_string(items) +
              " but ModelSpecs holds " + std::to_string(specs) + "; showing " +
              std::to_string(count(items, specs)));
}

std::string checkShelf(int items, std::size_t specs, int arrayIndex, const char* entry) {
  if (items < 0) return "Items cannot be negative";
  if (items > static_cast<int>(specs))
    return "Items is " + std::to_string(items) + " but ModelSpecs holds only " +
           std::to_string(specs);
  // An empty shelf passes whatever arrayIndex holds, since there is no entry to name.
  if (items > 0 && (arrayIndex < 0 || arrayIndex >= items))
    return "arrayIndex " + std::to_string(arrayIndex) + " is not a " + entry;
  return {};
}

bool step(int& index, int delta, int items) {
  // Only the sign of delta counts, and the ends do not wrap: from index 2 of 3, +1 gives 3, which
  // is refused.
  const int next = index + (delta > 0 ? 1 : delta < 0 ? -1 : 0);
  if (next == index || next < 0 || next >= items) return false;
  index = next;
  return true;
}

float approach(float from, float to, float t) {
  return glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
}

glm::vec3 approach(const glm::vec3& from, const glm::vec3& to, float t) {
  return glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
}

void glideCamera(Camera* camera, const glm::vec3& itemPos, const glm::vec3& offset, float dt) {
  if (!camera) return;
  Transform& t = camera->transform();
  const glm::vec3 target = itemPos - t.forward() * kCameraDistance + offset;
  // The share of the way left is five times dt, so the glide slows as it nears. A frame of 0.3 s
  // gives 1.5, held at 1: the camera lands on the target instead of passing it.
  t.setPosition(approach(t.position(), target, dt * kCameraSpeed));
}

void showName(Text* text, const std::vector<std::string>& names, int index) {
  if (text && index >= 0 && index < static_cast<int>(names.size())) text->text = names[index];
}

bool showChoice(Settings& settings, int index, const Ref<GameObject>& buy,
                const Ref<GameObject>& select, const Ref<GameObject>& selected) {
  // Ownership is not looked at here; the caller must have established it.
  const bool chosen = settings.getInt(keys::EquipedItem) == index;
  setShown(buy, false);
  setShown(select, !chosen);
  setShown(selected, chosen);
  return chosen;
}

}  // namespace kb::showroom
