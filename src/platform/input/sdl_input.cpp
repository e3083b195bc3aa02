/*
 * Translates SDL events into calls on the input service. Keyboard, mouse, touch and window events
 * go straight from handle to input_, while controller events pass through pads_, which keeps each
 * pad's state and reports just the axis and key changes to queue. pads_ and controllers_ are both
 * keyed by SDL's joystick instance id, so events, state and open handles match up while pads come
 * and go. Events must be handled before the input service's frame start to count in that frame.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/input/input.h"

namespace kb {

namespace {

// The range test casts without a lookup, so 'c' (99) becomes KeyCode::C, and a key such as the
// comma (44) passes through as a value with no enumerator. Arrows, modifiers and function keys
// have SDL codes far above this range and need the switch. None means the key is ignored.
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
  // Both enums number F1 to F12 consecutively, so an offset is enough: F5 is 4 past F1, giving 282
  // + 4 = 286.
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(keyIndex(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

GamePads::Button fromSdlPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamePads::Button::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamePads::Button::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamePads::Button::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamePads::Button::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamePads::Button::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamePads::Button::Start;
    default:
      return GamePads::Button::Other;
  }
}

// Axes without a mapping, such as the right stick, give nullopt and their motion is dropped.
std::optional<GamePads::Axis> fromSdlPadAxis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamePads::Axis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamePads::Axis::LeftY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamePads::Axis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamePads::Axis::RightTrigger;
    default:
      return std::nullopt;
  }
}

// SDL counts left 1, middle 2, right 3, but here right is 1 and middle is 2, so subtracting one
// would swap them.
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

// controllers_ owns its handles; SDL must still be running when they are closed here.
SdlInput::~SdlInput() {
  for (const auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

bool SdlInput::openGamePads() {
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlInput::gamePadEvent(const SDL_Event& e) {
  auto queueAxes = [this](const std::vector<GamePads::AxisChange>& changes) {
    for (const auto& c : changes)
      c.value ? input_.injectAxis(c.axis, *c.value) : input_.clearAxis(c.axis);
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added pad, which is a device index; in the other controller events it is the
      // instance id, so the id is looked up before storing.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) return;
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (controllers_.count(id)) {
        SDL_GameControllerClose(pad);  // seen already (opened at start and announced again)
        return;
      }
      controllers_[id] = pad;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int id = e.cdevice.which;
      // Keys and axes the pad was holding are let go first, since no further events will come from
      // it to release them.
      for (const auto& k : pads_.removeButtons(id)) input_.injectKey(k.key, k.down);
      queueAxes(pads_.removeAxes(id));
      // A pad that could not be opened has no entry here.
      if (auto it = controllers_.find(id); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (auto axis = fromSdlPadAxis(e.caxis.axis))
        queueAxes(pads_.moveAxis(e.caxis.which, *axis, e.caxis.value));
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto k = pads_.pressButton(e.cbutton.which, fromSdlPadButton(e.cbutton.button),
                                     e.type == SDL_CONTROLLERBUTTONDOWN))
        input_.injectKey(k->key, k->down);
      return;
    default:
      return;
  }
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      gamePadEvent(e);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys repeat; a key goes down once
      const KeyCode k = fromSdlKey(e.key.keysym.sym);
      if (k != KeyCode::None) input_.injectKey(k, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION:
      input_.injectPointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = fromSdlButton(e.button.button);
      // Other buttons are dropped here, because injectPointer would take -1 as a plain move.
      if (button >= 0)
        input_.injectPointer({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                             button, e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      // SDL gives finger positions normalised to the window.
      const glm::vec2 screen = input_.screenSize();
      // Scaled by the screen size known now: on 1280 x 720, a touch at (0.5, 0.25) lands on pixel
      // (640, 180).
      input_.injectTouch(static_cast<int>(e.tfinger.fingerId),
                         {e.tfinger.x * screen.x, e.tfinger.y * screen.y}, phase);
      return;
    }
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the focus may never arrive, which would
      // leave keys stuck down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        input_.setScreenSize(
            {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
      return;
    default:
      return;
  }
}

}  // namespace kb
