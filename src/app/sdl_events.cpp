/*
 * Passes an SDL event to the input hook first, then turns the ones that concern the app into a
 * quit request, a new framebuffer size, a focus change or a full-screen toggle. Going to the
 * background counts as losing focus.
 */
#include "app/sdl_events.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/services/app_lifecycle.h"

namespace kb {

namespace {

void windowEvent(const SDL_WindowEvent& w, EventTarget& t) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The size is asked of the window because the event's own numbers are in screen units, which
      // can differ from pixels on high-density displays.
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
      // A held key sends repeated key-down events; without the repeat test, holding F11 would keep
      // flipping the mode.
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) target.window.toggleFullScreen();
      break;
    default:
      break;
  }
}

}  // namespace kb
