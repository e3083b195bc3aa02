#include "app/app_hooks.h"

#include "frontend/back_key.h"
#include "platform/adnetwork/ad_screen.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_system.h"

namespace kb {

// The interface draws over the cameras, with pictures from the renderer's sprite textures, and
// below a banner shown at the top of the screen.
void connectOverlay(Engine& engine) {
  auto& ui = engine.service<UiSystem>();
  auto& render = engine.service<RenderSystem>();
  AdScreen* ads = engine.findService<AdScreen>();  // advertisements draw over the interface
  render.setOverlaySource(
      [&ui, ads](glm::vec2 size, const FontLibrary* fonts, std::vector<OverlayItem>& out) {
        ui.setTopInset(ads ? ads->topBannerHeight(size) : 0.0f);
        ui.buildOverlay(size, fonts, out);
        if (ads) ads->buildOverlay(size, out);
      });
  ui.setTextureResolver([&render](const Sprite& s) { return render.spriteTexture(s.name); });
}

namespace {
// The back key (Escape, or the phone's back key). A press goes first to the topmost shown panel
// that has a back action (resume, close, go back one screen); only a press that none takes
// reaches the menus' held flag, where the main menu reads it to ask about quitting.
class BackKeyFeed : public EngineSystem {
 public:
  void frameStart(Engine& engine) override {
    const Input& input = engine.service<Input>();
    if (input.getKeyDown(KeyCode::Escape)) taken_ = engine.service<UiSystem>().backPressed();
    // A tap may go down and up between two frames: it still counts as held for that frame.
    const bool held = input.getKey(KeyCode::Escape) || input.getKeyDown(KeyCode::Escape);
    engine.service<BackKey>().held = held && !taken_;
    if (!input.getKey(KeyCode::Escape)) taken_ = false;
  }
  int order() const override { return 150; }  // after the input layer has applied the frame's events

 private:
  bool taken_ = false;
};

// The interface's presses come from the input layer's events of the frame, so recorded and
// replayed sessions press the same buttons as the player did.
class PointerFeed : public EngineSystem {
 public:
  void frameStart(Engine& engine) override {
    auto& input = engine.service<Input>();
    auto& ui = engine.service<UiSystem>();
    const glm::vec2 fb = engine.service<RenderSystem>().framebufferSize();
    const glm::vec2 screen = input.screenSize();
    const glm::vec2 scale = screen.x > 0 && screen.y > 0 ? fb / screen : glm::vec2(1.0f);
    for (const InputEvent& e : input.frameEvents()) {
      const glm::vec2 px = e.position * scale;
      if (e.kind == InputEvent::Kind::Pointer) {
        if (e.button == 0)
          e.down ? ui.pointerDown(px, 0) : ui.pointerUp(px, 0);
        else if (e.button < 0)
          ui.pointerMove(px, 0);
      } else if (e.kind == InputEvent::Kind::Touch) {
        const int id = 1 + e.touchId;
        if (e.phase == TouchPhase::Began)
          ui.pointerDown(px, id);
        else if (e.phase == TouchPhase::Moved)
          ui.pointerMove(px, id);
        else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
          ui.pointerUp(px, id);
      }
    }
  }
  int order() const override { return 120; }
};
}  // namespace

void connectGameInput(Engine& engine) {
  engine.provide<BackKeyFeed>(std::make_shared<BackKeyFeed>());
  engine.provide<PointerFeed>(std::make_shared<PointerFeed>());
}

// Every event goes to the input layer (keys, axes, the pointer and touches); the interface gets
// its presses from there (PointerFeed), not from the window directly.
AppHooks makeAppHooks(Engine& engine) {
  AppHooks hooks;
  hooks.feeder = std::make_shared<SdlInput>(engine.service<Input>());
  hooks.input = [feeder = hooks.feeder.get()](const SDL_Event& e) { feeder->handle(e); };
  return hooks;
}

}  // namespace kb
