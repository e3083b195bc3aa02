// The settings panel on the real main menu shows its state at a glance: the chosen drawing
// quality and render scale are marked, and the personalised-ads switch says ON or OFF beside its
// tick.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "platform/render/render_system.h"
#include "platform/render/scale_chooser.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Ends in a slash so that a control's name can be appended directly; the panel itself is reached
// by cutting that last character off.
const std::string Box = "SoundsManager/SoundsCanvas/SettingsPanel/Panel/";

struct SettingsMarks : ::testing::Test {
  World world;
  // The settings are stored before the scene loads. Privacy at 1 keeps the first-run notice away,
  // and ConsentSet at 1 makes the ads switch start on.
  void SetUp() override {
    connectGameInput(world.engine());
    store().setInt("Privacy", 1);
    store().setInt("ConsentSet", 1);
  }
  Settings& store() { return settingsOf(world.engine()); }
  GameObject* path(const std::string& p) { return world.findPath(p); }
  std::string text(const std::string& p) { return path(p)->getComponent<Text>()->text; }
  // Needs every parent to be active as well, and gives false for a path that does not exist.
  bool shown(const std::string& p) {
    GameObject* o = path(p);
    return o && o->activeInHierarchy();
  }
  // Runs a frame after the press so that the labels and marks are up to date when the test reads
  // them.
  void click(const std::string& p) {
    ASSERT_NO_FATAL_FAILURE(world.clickPath(p));
    world.frames(1);
  }
  void openSettings() {
    ASSERT_TRUE(world.loadScene("MainMenu"));
    world.frames(2);
    click("MenuCanvas/MenuButtons/Settings");
    ASSERT_TRUE(shown("SoundsManager/SoundsCanvas/SettingsPanel"));
  }
};

// The mark and a space are put before the label's own word. Both labels are read after the press,
// since the old choice has to lose its mark when the new one gains it.
TEST_F(SettingsMarks, TheStoredQualityIsMarkedAndAPressMovesTheMark) {
  store().setInt("RenderQuality", 1);
  openSettings();
  EXPECT_EQ(text(Box + "QualityLow/Label"), "LOW");
  EXPECT_EQ(text(Box + "QualityMedium/Label"), "\xE2\x9C\x93 MEDIUM");
  click(Box + "QualityHigh");
  EXPECT_EQ(store().getInt("RenderQuality"), 2);
  EXPECT_EQ(text(Box + "QualityHigh/Label"), "\xE2\x9C\x93 HIGH");
  EXPECT_EQ(text(Box + "QualityMedium/Label"), "MEDIUM");
}

TEST_F(SettingsMarks, TheScaleRowStartsOnAutomaticAndAPressFixesTheScale) {
  openSettings();
  EXPECT_EQ(text(Box + "ScaleAuto/Label"), "\xE2\x9C\x93 AUTO") << "nothing stored: automatic";
  auto& rs = world.engine().service<RenderSystem>();
  struct Press {
    std::string button;
    int stored;
    float fixed;  // 0: the frame rate chooses
  };
  // Automatic comes last so that it has a fixed scale to undo, which shows as a return to 0.
  for (const Press& p : {Press{"ScaleHalf", 1, 0.5f}, Press{"ScaleFull", 3, 1.0f},
                         Press{"ScaleThreeQuarters", 2, 0.75f}, Press{"ScaleAuto", 0, 0.0f}}) {
    click(Box + p.button);
    EXPECT_EQ(store().getInt("RenderScale"), p.stored) << p.button;
    EXPECT_FLOAT_EQ(rs.fixedScale(), p.fixed) << p.button;
    // Searching backwards from position 0 can match only there, so this checks that the label
    // begins with the mark.
    EXPECT_EQ(text(Box + p.button + "/Label").rfind("\xE2\x9C\x93 ", 0), 0u) << p.button;
  }
  EXPECT_EQ(text(Box + "QualityLow/Label").find("\xE2\x9C\x93"), std::string::npos)
      << "the scale row's marks leave the quality row's alone";
}

TEST_F(SettingsMarks, AScaleOutOfRangeIsRefusedAndChangesNothing) {
  openSettings();
  // Sets a known choice that differs from the automatic default, so a refused value can be told
  // apart from a reset.
  click(Box + "ScaleHalf");
  GameObject* panel = path(Box.substr(0, Box.size() - 1));
  ASSERT_NE(panel, nullptr);
  ScaleChooser* chooser = panel->getComponent<ScaleChooser>();
  ASSERT_NE(chooser, nullptr);
  // The buttons store 0 to 3, so these are the nearest values outside either end. The stored 1 and
  // the scale of 0.5 must both survive them.
  for (int bad : {-1, 4}) chooser->SetScale(bad);
  EXPECT_EQ(store().getInt("RenderScale"), 1);
  EXPECT_FLOAT_EQ(world.engine().service<RenderSystem>().fixedScale(), 0.5f);
}

TEST_F(SettingsMarks, TheAdsSwitchSaysItsStateBesideItsTick) {
  openSettings();
  Toggle* sw = path(Box + "AdsConsentToggle")->getComponent<Toggle>();
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->graphic.get(), path(Box + "AdsConsentToggle/Tick"));  // drawn only while on
  EXPECT_EQ(text(Box + "AdsState"), "ON");
  // One press has to change three things together: the toggle, the word beside it and the stored
  // consent, which goes from 1 to 0.
  click(Box + "AdsConsentToggle");
  EXPECT_FALSE(sw->isOn);
  EXPECT_EQ(text(Box + "AdsState"), "OFF");
  EXPECT_EQ(store().getInt("ConsentSet"), 0);
}

}  // namespace
