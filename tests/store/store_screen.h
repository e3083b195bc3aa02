// The real main-menu and item-store scenes in a headless world, driven by clicks on their
// buttons as a player would press them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/settings/settings.h"
#include "support/world.h"

namespace kb::test {

// The paths of the stores' controls.
namespace store_paths {
inline const std::string Showroom = "MenuCanvas/StorePanel/";
inline const std::string SRow = Showroom + "BottomPanel/Content/Buttons/";
inline const std::string I = "ItemCanvas/";
inline const std::string IRow = I + "BottomPanel/Content/Buttons/";
inline const std::string M = "MenuCanvas/ModelPanel/";
inline const std::string MRow = M + "Hud/BottomPanel/Content/Buttons/";
}  // namespace store_paths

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
