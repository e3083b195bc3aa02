// On-screen controls: widgets' press and release events driving virtual buttons and axes, and the
// switch to the on-foot HUD on the character's first frame.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "player/check_input.h"
#include "player/check_rotation.h"
#include "player/using_third_person.h"
#include "support/probe.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Two arrow widgets on one axis and a jump widget; each Probe stands in for a widget whose
// "clicked" event is its press (or release) binding.
const char* kHud = R"({"objects": [
  {"name": "Left", "components": [{"type": "CheckInput", "id": "left", "Name": "Horizontal"}]},
  {"name": "Right", "components": [{"type": "CheckInput", "id": "right", "Name": "Horizontal"}]},
  {"name": "JumpButton", "components": [{"type": "CheckInput", "id": "jump", "Name": "Jump"}]},
  {"name": "LeftPress", "components": [{"type": "Probe", "clicked": [{"target": "left", "operation": "SetAxisNegativeState"}]}]},
  {"name": "RightPress", "components": [{"type": "Probe", "clicked": [{"target": "right", "operation": "SetAxisPositiveState"}]}]},
  {"name": "RightRelease", "components": [{"type": "Probe", "clicked": [{"target": "right", "operation": "SetAxisNeutralState"}]}]},
  {"name": "JumpPress", "components": [{"type": "Probe", "clicked": [{"target": "jump", "operation": "SetDownState"}]}]},
  {"name": "JumpRelease", "components": [{"type": "Probe", "clicked": [{"target": "jump", "operation": "SetUpState"}]}]}
]})";

// Firing the Probe's event runs the operation bound to it in the scene, so the test takes the same
// path as a widget's press or release.
void press(World& w, const std::string& widget) {
  w.component<Probe>(widget)->clicked.invoke();
}

class OnScreenControls : public ::testing::Test {
 protected:
  void SetUp() override {
    w.addScene("Hud", kHud);
    ASSERT_TRUE(w.loadScene("Hud"));
    w.frames(1);
  }
  VirtualInput& vi() { return w.engine().service<VirtualInput>(); }
  Input& input() { return w.engine().service<Input>(); }
  World w;
};

// Both arrows write to the one Horizontal axis, which keeps the last value: -1 from Left, 1 from
// Right, then 0 from Right's release. Left is never released here and still does not get the axis
// back.
TEST_F(OnScreenControls, LastAxisWidgetWinsAndReleasingRightCentresDespiteLeftHeld) {
  press(w, "LeftPress");
  EXPECT_FLOAT_EQ(vi().GetAxis("Horizontal"), -1.0f);
  press(w, "RightPress");
  EXPECT_FLOAT_EQ(vi().GetAxis("Horizontal"), 1.0f);
  // The virtual axis answers straight after the press; Input is read only after a frame has run.
  w.frames(1);
  EXPECT_FLOAT_EQ(input().getAxisRaw("Horizontal"), 1.0f);  // the character reads the named axis
  press(w, "RightRelease");
  EXPECT_FLOAT_EQ(vi().GetAxis("Horizontal"), 0.0f);
  w.frames(1);
  EXPECT_FLOAT_EQ(input().getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(OnScreenControls, AControlTurnedPartWaySetsTheAxisPartWayWithinItsRange) {
  auto& left = *w.component<CheckInput>("Left");
  // Values inside -1 to 1 pass unchanged, while 1.7 and -3 stop at the ends. Only the first pair
  // spells out its type, because the list's element type is deduced from it.
  for (auto [given, axis] : {std::pair{0.25f, 0.25f}, {-0.6f, -0.6f}, {1.7f, 1.0f}, {-3.0f, -1.0f}}) {
    left.SetAxisValue(given);
    EXPECT_FLOAT_EQ(vi().GetAxis("Horizontal"), axis) << given;
  }
}

// The press is made between frames. The first frame after it shows the button as just pressed, the
// second only as held, and the first frame after the release shows it as just released.
TEST_F(OnScreenControls, ButtonWidgetPressesForOneFrameAndStaysHeldUntilReleased) {
  press(w, "JumpPress");
  w.frames(1);
  EXPECT_TRUE(input().getButtonDown("Jump"));
  EXPECT_TRUE(vi().GetButtonDown("Jump"));
  w.frames(1);
  EXPECT_FALSE(vi().GetButtonDown("Jump"));
  EXPECT_TRUE(input().getButton("Jump"));
  press(w, "JumpRelease");
  w.frames(1);
  EXPECT_TRUE(vi().GetButtonUp("Jump"));
  EXPECT_FALSE(input().getButton("Jump"));
}

TEST_F(OnScreenControls, AHiddenWidgetLeavesItsStateBehind) {
  press(w, "JumpPress");
  press(w, "LeftPress");
  // No release is sent before hiding. Hiding a widget does not reset what it set, so the button
  // stays held and the axis stays at -1.
  w.findAny("JumpButton")->setActive(false);
  w.findAny("Left")->setActive(false);
  w.frames(2);
  EXPECT_TRUE(vi().GetButton("Jump"));
  EXPECT_FLOAT_EQ(vi().GetAxis("Horizontal"), -1.0f);
}

TEST_F(OnScreenControls, AButtonNameNothingReadsIsStillCreated) {
  auto* c = w.component<CheckInput>("JumpButton");
  // The name is changed after loading and read when SetDownState runs, so a button that the scene
  // never named appears at once, without a frame in between.
  c->Name = "Horn";
  c->SetDownState();
  EXPECT_TRUE(vi().hasButton("Horn"));
  EXPECT_TRUE(vi().GetButton("Horn"));
  EXPECT_EQ(w.log().errorCount(), 0);
}

TEST(UsingThirdPersonHud, SwitchesOnTheFirstActivationOnly) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Level", "components": [{"type": "Probe", "id": "level"}]},
    {"name": "Character", "active": false, "components": [
      {"type": "UsingThirdPerson", "onThirdPersonStart": [{"target": "level", "operation": "Bump"}]},
      {"type": "CheckRotation"}]}
  ]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(2);
  auto* level = w.component<Probe>("Level");
  EXPECT_EQ(level->counter, 0);  // not in play yet
  GameObject* character = w.findAny("Character");
  character->setActive(true);
  w.frames(1);
  EXPECT_EQ(level->counter, 1);
  character->setActive(false);
  w.frames(1);
  // A second activation after a frame spent inactive: the count staying at 1 shows that the event
  // belongs to the first start, not to each time the object is switched on.
  character->setActive(true);
  w.frames(2);
  EXPECT_EQ(level->counter, 1);
  EXPECT_NE(character->getComponent<CheckRotation>(), nullptr);
}

// No operation is bound to onThirdPersonStart here, so the character has to start without anyone
// listening and without logging an error.
TEST(UsingThirdPersonHud, WithoutALevelControllerDoesNothing) {
  World w;
  w.addScene(
      "S", R"({"objects": [{"name": "Character", "components": [{"type": "UsingThirdPerson"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(2);
  EXPECT_EQ(w.log().errorCount(), 0);
}

}  // namespace
