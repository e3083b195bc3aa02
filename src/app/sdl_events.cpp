#include "app/sdl_events.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/services/app_lifecycle.h"

namespace kb {

namespace {

// Window coordinates to framebuffer pixels (they differ on high-DPI screens).
glm::vec2 toPixels(Window& window, int x, int y) {
  const glm::vec2 size = window.size();
  const glm::vec2 drawable = window.drawableSize();
  const glm::vec2 scale = size.x > 0 && size.y > 0 ? drawable / size : glm::vec2(1.0f);
  return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void pointerEvent(const SDL_Event& e, EventTarget& t) {
  if (!t.hooks.pointer) return;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; they are reported once, as touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      t.hooks.pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                      toPixels(t.window, e.button.x, e.button.y), 0);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      t.hooks.pointer(PointerPhase::Move, toPixels(t.window, e.motion.x, e.motion.y), 0);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 px = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(t.window.drawableSize());
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      t.hooks.pointer(phase, px, 1 + static_cast<int>(e.tfinger.fingerId & 0xffff));
      return;
    }
    default:
      return;
  }
}

void windowEvent(const SDL_WindowEvent& w, EventTarget& t) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      t.engine.service<RenderSystem>().setFramebufferSize(t.window.drawableSize());
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      t.engine.service<AppLifecycle>().setFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      t.engine.service<AppLifecycle>().setFocused(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      t.engine.requestQuit();
      break;
    default:
      break;
  }
}

}  // namespace

void dispatchSdlEvent(const SDL_Event& event, EventTarget& target) {
  if (target.hooks.input) target.hooks.input(event);
  pointerEvent(event, target);
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      target.engine.requestQuit();
      break;
    case SDL_WINDOWEVENT:
      windowEvent(event.window, target);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      target.engine.service<AppLifecycle>().setFocused(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      target.engine.service<AppLifecycle>().setFocused(true);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) target.window.toggleFullScreen();
      break;
    default:
      break;
  }
}

}  // namespace kb
