// The window loop's event funnel: every event reaches the input hook first; quitting, focus
// and pointer presses (in framebuffer pixels) reach the engine, AppLifecycle and the sink.
#include "app/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/window.h"
#include "platform/services/app_lifecycle.h"

namespace kb {
namespace {

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowOptions o;
      o.width = 640;
      o.height = 360;
      o.hidden = true;
      window = std::make_unique<Window>(o);
    } catch (const WindowError& e) {
      GTEST_SKIP() << "no window can be opened here: " << e.what();
    }
    engine.log().setEcho(false);
    hooks.input = [this](const SDL_Event& e) { inputSaw.push_back(e.type); };
    hooks.pointer = [this](PointerPhase phase, glm::vec2 px, int id) {
      pointers.push_back({phase, px, id});
    };
  }
  void send(const SDL_Event& e) {
    EventTarget t{engine, *window, hooks};
    dispatchSdlEvent(e, t);
  }
  struct Pointer {
    PointerPhase phase;
    glm::vec2 px;
    int id;
  };

  Engine engine;
  std::unique_ptr<Window> window;
  AppHooks hooks;
  std::vector<Uint32> inputSaw;
  std::vector<Pointer> pointers;
};

TEST_F(SdlEventsTest, FocusAndQuitReachTheGame) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(e);
  EXPECT_TRUE(engine.service<AppLifecycle>().paused());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(e);
  EXPECT_TRUE(engine.service<AppLifecycle>().focused());
  EXPECT_FALSE(engine.quitRequested());
  e = {};
  e.type = SDL_QUIT;
  send(e);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(inputSaw, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_QUIT}));
}

TEST_F(SdlEventsTest, MouseAndTouchBecomePointersInFramebufferPixels) {
  const glm::vec2 scale = glm::vec2(window->drawableSize()) / glm::vec2(window->size());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  send(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch: reported as the touch only
  send(e);
  e = {};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 2;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  send(e);
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0].phase, PointerPhase::Down);
  EXPECT_EQ(pointers[0].id, 0);
  EXPECT_EQ(pointers[0].px, glm::vec2(100, 50) * scale);
  EXPECT_EQ(pointers[1].phase, PointerPhase::Up);
  EXPECT_EQ(pointers[1].id, 3);
  EXPECT_EQ(pointers[1].px, glm::vec2(0.5f, 0.25f) * glm::vec2(window->drawableSize()));
}

}  // namespace
}  // namespace kb
