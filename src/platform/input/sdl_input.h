// The SDL feeder of the input service: it translates SDL's events (keys, AC_BACK, the mouse,
// fingers, focus loss, window size, game pads) into the service's inject calls, and owns SDL's
// open game controllers. The one place that sees SDL's input events; the service knows none.
#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

#include "platform/input/game_pad.h"

namespace kb {

class Input;

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}
  ~SdlInput();  // closes the controllers it opened
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Translates one event and queues what it means on the input service.
  void handle(const SDL_Event& e);
  // Starts SDL's game-controller layer, so pads plugged in now or later are opened as they
  // come (false, and the game goes on without pads, when SDL cannot start it).
  bool openGamePads();

 private:
  void gamePadEvent(const SDL_Event& e);

  Input& input_;
  GamePads pads_;
  std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace kb
