// A headless world with the interface service at a chosen screen size, pointer helpers that
// run one frame each, and a component that records the interface event stream.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_system.h"
#include "support/world.h"

namespace kb::test {

// Writes "press"/"drag"/"release", with "+used" when a widget took the event, into `events`.
class InterfaceRecorder : public Component {
 public:
  InterfaceRecorder() { subscribeToInterfaceEvents(); }
  std::vector<std::string> events;
  void onInterfaceEvent(InterfaceEvent& e) override;
};

class UiWorld {
 public:
  // `objects` is the JSON array of the scene's objects.
  explicit UiWorld(const std::string& objects, glm::vec2 screen = {1280, 720});

  World world;
  UiSystem& ui;

  void press(glm::vec2 p, int id = 0);
  void move(glm::vec2 p, int id = 0);
  void release(glm::vec2 p, int id = 0);
  void click(glm::vec2 p, int id = 0) {
    press(p, id);
    release(p, id);
  }
  std::vector<OverlayItem> overlay();
  // The node of the object with this name in the current layout; fails the test when absent.
  UiNode node(const std::string& name);
  template <class T>
  T& get(const std::string& name) {
    T* c = world.component<T>(name);
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }
};

// The overlay rectangles whose colour matches (within rounding), in drawing order.
std::vector<OverlayRect> rectsOfColour(const std::vector<OverlayItem>& items, glm::vec4 colour);
std::vector<OverlayText> texts(const std::vector<OverlayItem>& items);

}  // namespace kb::test
