// Game pads: sticks and triggers on the named axes with a dead zone, buttons on the game's keys,
// two pads at once, and a pad pulled out mid-press; SDL's controller events through the input
// service.
#include "platform/input/game_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

using namespace kb;
using Axis = GamePads::Axis;
using Button = GamePads::Button;

namespace {

std::optional<float> last(const std::vector<GamePads::AxisChange>& changes,
                          const std::string& axis) {
  std::optional<float> v;
  for (const auto& c : changes)
    if (axis == c.axis) v = c.value;
  return v;
}

TEST(GamePads, SticksAndTriggersDriveTheNamedAxesPastADeadZone) {
  GamePads pads;
  EXPECT_TRUE(pads.moveAxis(0, Axis::LeftX, 3000).empty());  // inside the dead zone: no change
  auto c = pads.moveAxis(0, Axis::LeftX, 32767);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_STREQ(c[0].axis, "Horizontal");
  EXPECT_FLOAT_EQ(*c[0].value, 1.0f);
  EXPECT_FLOAT_EQ(*last(pads.moveAxis(0, Axis::LeftY, -32768), "Vertical"),
                  1.0f);  // stick up: forward
  c = pads.moveAxis(0, Axis::LeftY, 0);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FALSE(c[0].value) << "back in the middle the keys drive the axis again";
  // Triggers: right forward, left back; the larger of stick and triggers wins.
  EXPECT_NEAR(*last(pads.moveAxis(0, Axis::RightTrigger, 32767), "Vertical"), 1.0f, 1e-5f);
  EXPECT_FALSE(last(pads.moveAxis(0, Axis::LeftTrigger, 32767), "Vertical"));  // both: cancel out
  EXPECT_NEAR(*last(pads.moveAxis(0, Axis::RightTrigger, 0), "Vertical"), -1.0f, 1e-5f);
  // Half way past the dead zone's edge reads as half.
  EXPECT_NEAR(*last(pads.moveAxis(0, Axis::LeftX, static_cast<int>(32767 * 0.6f)), "Horizontal"),
              0.5f, 1e-3f);
}

TEST(GamePads, ButtonsPressTheGamesKeysOnceAcrossPads) {
  struct Case {
    Button button;
    KeyCode key;
  };
  for (const Case& c : {Case{Button::A, KeyCode::Space}, Case{Button::X, KeyCode::Space},
                        Case{Button::Y, KeyCode::C}, Case{Button::Start, KeyCode::Escape},
                        Case{Button::Back, KeyCode::Escape}, Case{Button::B, KeyCode::Escape}})
    EXPECT_EQ(GamePads::keyFor(c.button), c.key);
  EXPECT_EQ(GamePads::keyFor(Button::Other), KeyCode::None);

  GamePads pads;
  auto down = pads.pressButton(0, Button::A, true);
  ASSERT_TRUE(down);
  EXPECT_TRUE(down->down);
  EXPECT_FALSE(pads.pressButton(1, Button::X, true)) << "Space is held already";
  EXPECT_FALSE(pads.pressButton(0, Button::A, false)) << "the other pad still holds it";
  auto up = pads.pressButton(1, Button::X, false);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->down);
  EXPECT_FALSE(pads.pressButton(0, Button::Other, true));
}

TEST(GamePads, APadPulledOutLetsGoOfWhatItHeld) {
  GamePads pads;
  pads.pressButton(3, Button::Y, true);
  pads.moveAxis(3, Axis::LeftX, -32768);
  const auto keys = pads.removeButtons(3);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, KeyCode::C);
  EXPECT_FALSE(keys[0].down);
  const auto axes = pads.removeAxes(3);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_FALSE(axes[0].value);
  EXPECT_TRUE(pads.removeButtons(3).empty());  // unknown now: nothing
}

TEST(SdlInput, ControllerEventsReachTheNamedAxesAndKeys) {
  Input in;
  SdlInput sdl(in);
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 7;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -32768;
  sdl.handle(e);
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 7;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  sdl.handle(e);
  in.beginFrame(0.016f);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(in.getKeyDown(KeyCode::Escape));

  e = {};
  e.type = SDL_CONTROLLERDEVICEREMOVED;  // unplugged mid-press
  e.cdevice.which = 7;
  sdl.handle(e);
  in.beginFrame(0.016f);
  EXPECT_FALSE(in.getKey(KeyCode::Escape));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
