// SDL's events as the window hands them over, translated into the input service's frame.
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"

using namespace kb;

namespace {

// Zeroing the event first leaves every field not set here at 0.
SDL_Event keyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(SdlInput, KeysTranslateToClassicCodes) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  } cases[] = {
      {SDLK_c, KeyCode::C},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_F3, KeyCode::F3},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_1, KeyCode::Alpha1},
  };
  // Each row gets its own service. SDLK_ESCAPE and SDLK_AC_BACK both give Escape, and in a shared
  // service the first, never released, would still be held when the second arrives.
  for (const auto& c : cases) {
    Input in;
    SdlInput sdl(in);
    sdl.handle(keyEvent(c.sym, true));
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.getKeyDown(c.key)) << SDL_GetKeyName(c.sym);
  }
}

// The same key also reads as Escape in the table above; game code may ask either way.
TEST(SdlInput, PhoneBackKeyIsBackPressed) {
  Input in;
  SdlInput sdl(in);
  sdl.handle(keyEvent(SDLK_AC_BACK, true));
  in.beginFrame(0.016f);
  EXPECT_TRUE(in.backPressed());
}

TEST(SdlInput, KeyRepeatIsNotANewPress) {
  Input in;
  SdlInput sdl(in);
  sdl.handle(keyEvent(SDLK_d, true));
  in.beginFrame(0.016f);
  sdl.handle(keyEvent(SDLK_d, false));
  // Release and repeat arrive within one frame. Were the repeat taken as a press, D would end the
  // frame held, with no release to follow.
  sdl.handle(keyEvent(SDLK_d, true, true));  // a stray repeat after the release
  in.beginFrame(0.016f);
  EXPECT_FALSE(in.getKey(KeyCode::D));
}

TEST(SdlInput, MouseAndFingers) {
  Input in;
  SdlInput sdl(in);
  // SDL gives finger positions as fractions of the window, so the size must be known before the
  // finger lands: 0.5 * 800 = 400 and 0.25 * 600 = 150. Mouse positions are already in pixels.
  in.setScreenSize({800, 600});
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.x = 12;
  down.button.y = 34;
  sdl.handle(down);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 2;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  sdl.handle(finger);
  in.beginFrame(0.016f);
  // SDL's right button is number 3, the input service's is 1. The pointer stays where the mouse
  // was pressed, although a finger came down after it.
  EXPECT_TRUE(in.getMouseButtonDown(1));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(12, 34));
  ASSERT_NE(in.touch(2), nullptr);
  EXPECT_EQ(in.touch(2)->position, glm::vec2(400, 150));
  EXPECT_EQ(in.touch(2)->phase, TouchPhase::Began);
}

TEST(SdlInput, LosingFocusReleasesHeldKeys) {
  Input in;
  SdlInput sdl(in);
  sdl.handle(keyEvent(SDLK_w, true));
  in.beginFrame(0.016f);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up for W is ever sent, so the focus event alone has to let go of the key and bring the
  // axis it drives back to 0.
  sdl.handle(lost);
  in.beginFrame(0.016f);
  EXPECT_FALSE(in.getKey(KeyCode::W));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 0.0f);
}

}  // namespace
