// The translation of SDL's events into the input service's queue; the one place that sees SDL.
#include <SDL.h>

#include "platform/input/input.h"

namespace kb {

namespace {

KeyCode fromSdlKey(SDL_Keycode k) {
  // SDL's keycodes for printable keys and for Backspace, Tab, Return, Escape and Delete are
  // their ASCII codes (letters lower case), the same as ours.
  if (k >= SDLK_BACKSPACE && k <= SDLK_DELETE) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(keyIndex(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

int fromSdlButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void Input::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys repeat; a key goes down once
      const KeyCode k = fromSdlKey(e.key.keysym.sym);
      if (k != KeyCode::None) injectKey(k, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION:
      injectPointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = fromSdlButton(e.button.button);
      if (button >= 0)
        injectPointer({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, button,
                      e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      // SDL gives finger positions normalised to the window.
      injectTouch(static_cast<int>(e.tfinger.fingerId),
                  {e.tfinger.x * screen_.x, e.tfinger.y * screen_.y}, phase);
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        setScreenSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
      return;
    default:
      return;
  }
}

}  // namespace kb
