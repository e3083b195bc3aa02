/*
 * Builds a test world from a JSON scene and turns pointer calls into stepped frames, so a test can
 * act and then look at the result. The constructor loads the scene before it sets the screen size,
 * and throws with the last log entry if loading fails. After that, the pointer helpers queue input
 * and run a frame, while overlay() and node() read the interface state and the free functions
 * filter what was drawn.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include "platform/core/type_builder.h"

namespace kb::test {

void InterfaceRecorder::onInterfaceEvent(InterfaceEvent& e) {
  static const char* names[] = {"press", "drag", "release"};
  // The kind's integer value indexes the table, so the names must stay in the enum's order. A
  // press by pointer 3 that nothing took becomes "press#3".
  events.push_back(std::string(names[static_cast<int>(e.kind)]) + (e.used ? "+used" : "") + "#" +
                   std::to_string(e.pointer));
}

KB_COMPONENT(InterfaceRecorder) {}

UiWorld::UiWorld(const std::string& objects, glm::vec2 screen)
    : ui(world.engine().service<UiSystem>()) {
  world.addScene("Ui", R"({"objects": )" + objects + "}");
  if (!world.loadScene("Ui"))
    throw std::runtime_error(
        "scene did not load" +
        (world.log().entries().empty() ? std::string() : ": " + world.log().entries().back().text));
  ui.setScreenSize(screen);
}

void UiWorld::press(glm::vec2 p, int id) {
  ui.pointerDown(p, id);
  world.frames(1);
}
void UiWorld::move(glm::vec2 p, int id) {
  ui.pointerMove(p, id);
  world.frames(1);
}
void UiWorld::release(glm::vec2 p, int id) {
  ui.pointerUp(p, id);
  world.frames(1);
}

std::vector<OverlayItem> UiWorld::overlay() {
  std::vector<OverlayItem> out;
  ui.buildOverlay(ui.screenSize(), nullptr, out);
  return out;
}

UiNode UiWorld::node(const std::string& name) {
  for (const UiNode& n : ui.layout())
    if (n.object->name == name) return n;
  // ADD_FAILURE records the failure without leaving the function, so a value still has to be
  // returned.
  ADD_FAILURE() << "no laid-out node " << name;
  return {};
}

std::vector<OverlayRect> rectsOfColour(const std::vector<OverlayItem>& items, glm::vec4 colour) {
  std::vector<OverlayRect> out;
  for (const auto& item : items)
    if (auto* r = std::get_if<OverlayRect>(&item);
        r && glm::all(glm::lessThan(glm::abs(r->colour - colour), glm::vec4(1e-3f))))
      out.push_back(*r);
  return out;
}

std::vector<OverlayText> texts(const std::vector<OverlayItem>& items) {
  std::vector<OverlayText> out;
  for (const auto& item : items)
    if (auto* t = std::get_if<OverlayText>(&item)) out.push_back(*t);
  return out;
}

}  // namespace kb::test
