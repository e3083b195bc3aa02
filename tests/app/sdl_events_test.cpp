// The window loop's event funnel: every event reaches the input hook first; quitting and focus
// reach the engine and AppLifecycle; a mouse press reaches the interface through the input layer.
#include "app/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/app_hooks.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/app_lifecycle.h"
#include "support/probe.h"
#include "support/systems.h"

namespace kb {
namespace {

// Gives each test an engine and a hidden 640x360 window, and passes hand-made SDL events to the
// dispatcher without a running window loop. The default input hook only notes event types in the
// order they arrive.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver when video starts, so this must come before the window is made. The
    // final 0 keeps a driver that the environment already names.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowOptions o;
      o.width = 640;
      o.height = 360;
      o.hidden = true;
      window = std::make_unique<Window>(o);
    } catch (const WindowError& e) {
      // Skipping in SetUp also keeps the test body from running, so send never dereferences a
      // window that was not made.
      GTEST_SKIP() << "no window can be opened here: " << e.what();
    }
    engine.log().setEcho(false);
    hooks.input = [this](const SDL_Event& e) { inputSaw.push_back(e.type); };
  }
  void send(const SDL_Event& e) {
    // The target is built anew for each event, so a test that replaces hooks has the new ones used
    // from its next send.
    EventTarget t{engine, *window, hooks};
    dispatchSdlEvent(e, t);
  }
  test::TestEngine engine;
  std::unique_ptr<Window> window;
  AppHooks hooks;
  std::vector<Uint32> inputSaw;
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
  // SDL_Event is a union; clearing it leaves no window fields behind in the quit event.
  e = {};
  e.type = SDL_QUIT;
  send(e);
  EXPECT_TRUE(engine.quitRequested());
  // The hook must have seen all three events, including those that the engine and AppLifecycle
  // acted on.
  EXPECT_EQ(inputSaw, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_QUIT}));
}

TEST_F(SdlEventsTest, AMouseClickPressesTheButtonUnderIt) {
  // The window loop's own wiring: events to the input layer, presses from there to the widgets.
  hooks = makeAppHooks(engine);
  connectOverlay(engine);
  connectGameInput(engine);
  // No window loop runs here, so both sizes are handed over by hand: mouse positions are in window
  // units, while drawing uses the drawable's pixels, which can differ.
  engine.service<Input>().setScreenSize(window->size());
  engine.service<RenderSystem>().setFramebufferSize(window->drawableSize());
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
     "children": [{"name": "Ok", "components": [
       {"type": "UiRect", "sizeDelta": [200, 100]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "counter", "operation": "Bump"}]}]}]},
    {"name": "Counter", "components": [{"type": "Probe", "id": "counter"}]}]})");
  engine.addScene("Click", [doc](Engine& e) { return buildScene(doc, "Click", &e); });
  ASSERT_TRUE(engine.loadSceneNow("Click"));
  // The scene gets frames to run before the click, so that the button has been laid out.
  engine.runFrames(2);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = window->size().x / 2;  // the middle of the window: on the button
  e.button.y = window->size().y / 2;
  send(e);
  // Frames run between press and release, so the two do not fall into the same frame.
  engine.runFrames(2);
  // Only the type changes; the button and position stay, so the release lands where the press did.
  e.type = SDL_MOUSEBUTTONUP;
  send(e);
  engine.runFrames(2);
  // Exactly 1: a click counts once, not for the press and again for the release.
  EXPECT_EQ(engine.findByName("Counter")->getComponent<test::Probe>()->counter, 1);
}

}  // namespace
}  // namespace kb
