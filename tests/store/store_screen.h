// The real main-menu and item-store scenes in a headless world, driven by clicks on their
// buttons as a player would press them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/settings/settings.h"
#include "support/world.h"

namespace kb::test {

struct StoreScreen : ::testing::Test {
  World world;
  void SetUp() override;

  GameObject* path(const std::string& p);
  // Presses and releases the pointer over the middle of the object's rectangle.
  void click(const std::string& p);
  bool shown(const std::string& p);
  std::string text(const std::string& p);
  Settings& store() { return settingsOf(world.engine()); }

  // The main menu with the notice accepted, and the showroom opened from it.
  void openShowroom();
  void openItemStore();
};

}  // namespace kb::test
