// The single funnel for SDL events in the window loop: the input hooks see each one, then the
// app handles quitting, resizes, F11 full screen and focus (reported to AppLifecycle).
#pragma once
#include <SDL_events.h>

#include "app/app_hooks.h"

namespace kb {

class Engine;
class Window;

struct EventTarget {
  Engine& engine;
  Window& window;
  AppHooks& hooks;
};

void dispatchSdlEvent(const SDL_Event& event, EventTarget& target);

}  // namespace kb
