/*
 * Drives the store scenes by rooted object paths. SetUp connects the game's input before a test
 * loads a scene. The openers write the stored answers first, then load the scene and run two
 * frames.
 */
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
  return world.findPath(p);
}

void StoreScreen::click(const std::string& p) {
  world.clickPath(p);
}

bool StoreScreen::shown(const std::string& p) {
  GameObject* o = path(p);
  return o && o->activeInHierarchy();
}

std::string StoreScreen::text(const std::string& p) {
  GameObject* o = path(p);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  // A missing object or component yields a marker holding the path, so a failed comparison says
  // where it looked.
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
