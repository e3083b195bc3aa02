#include "app/app_hooks.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

namespace kb {

// The interface draws over the cameras, with pictures from the renderer's sprite textures.
void connectOverlay(Engine& engine) {
  auto& ui = engine.service<UiSystem>();
  auto& render = engine.service<RenderSystem>();
  render.setOverlaySource([&ui](glm::vec2 size, const FontLibrary* fonts, std::vector<OverlayItem>& out) {
    ui.buildOverlay(size, fonts, out);
  });
  ui.setTextureResolver([&render](const Sprite& s) { return render.spriteTexture(s.name); });
}

// Presses go to the interface's widgets; every event also reaches the input layer (keys, axes,
// the pointer and touches that the game reads by name).
AppHooks makeAppHooks(Engine& engine) {
  AppHooks hooks;
  auto* ui = &engine.service<UiSystem>();
  auto* input = &engine.service<Input>();
  hooks.pointer = [ui](PointerPhase phase, glm::vec2 px, int id) {
    switch (phase) {
      case PointerPhase::Down: ui->pointerDown(px, id); break;
      case PointerPhase::Move: ui->pointerMove(px, id); break;
      case PointerPhase::Up: ui->pointerUp(px, id); break;
    }
  };
  hooks.input = [input](const SDL_Event& e) { input->handleSdlEvent(e); };
  return hooks;
}

}  // namespace kb
