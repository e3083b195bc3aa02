#include "store_screen.h"

#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace kb::test {

void StoreScreen::SetUp() {
  connectGameInput(world.engine());
}

GameObject* StoreScreen::path(const std::string& p) {
  GameObject* found = nullptr;
  for (auto& r : world.engine().sceneRoots())
    if (p == r->name)
      found = r.get();
    else if (p.rfind(r->name + "/", 0) == 0)
      if (GameObject* o = r->findPath(p.substr(r->name.size() + 1))) found = o;
  return found;
}

void StoreScreen::click(const std::string& p) {
  GameObject* target = path(p);
  ASSERT_NE(target, nullptr) << p;
  ASSERT_TRUE(target->activeInHierarchy()) << p;
  world.frames(1);
  glm::vec2 centre(-1.0f);
  for (const UiNode& n : world.engine().service<UiSystem>().layout())
    if (n.object == target) centre = {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
  ASSERT_GE(centre.x, 0.0f) << p << " is not laid out";
  auto& input = world.engine().service<Input>();
  input.injectPointer(centre, 0, true);
  world.frames(2);
  input.injectPointer(centre, 0, false);
  world.frames(2);
}

bool StoreScreen::shown(const std::string& p) {
  GameObject* o = path(p);
  return o && o->activeInHierarchy();
}

std::string StoreScreen::text(const std::string& p) {
  GameObject* o = path(p);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  return t ? t->text : "<no text at " + p + ">";
}

void StoreScreen::openShowroom() {
  store().setInt("Privacy", 1);
  store().setInt("ConsentSet", 1);  // the advertising consent question is answered too
  ASSERT_TRUE(world.loadScene("MainMenu"));
  world.frames(2);
  click("MenuCanvas/MenuButtons/Store");
  ASSERT_TRUE(shown("MenuCanvas/StorePanel"));
}

void StoreScreen::openItemStore() {
  store().setInt("ConsentSet", 1);  // the scenes it leads to ask no consent question
  ASSERT_TRUE(world.loadScene("ItemStore"));
  world.frames(2);
}

}  // namespace kb::test
