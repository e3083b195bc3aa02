// Game pads as the input service sees them: the left stick and the triggers drive the named axes
// "Horizontal" and "Vertical" (right trigger forward, left trigger back), and the face and menu
// buttons press the keys the game already knows (A or X: Space, the jump and hand brake; Y: C,
// the camera; Start, Back or B: Escape, pause and back). Pads come and go while the game runs.
//
// This class only keeps the pads' state and says what changed; sdl_input.cpp feeds it SDL's
// game-controller events and queues the result.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "platform/input/key_code.h"

namespace kb {

class GamePads {
 public:
  enum class Axis { LeftX, LeftY, LeftTrigger, RightTrigger };
  enum class Button { A, B, X, Y, Back, Start, Other };

  // A stick value under this (of full scale) reads as centred.
  static constexpr float kDeadZone = 0.2f;

  struct AxisChange {
    const char* axis;            // "Horizontal" or "Vertical"
    std::optional<float> value;  // nullopt: the pad lets go, the keys drive the axis again
  };
  struct KeyChange {
    KeyCode key;
    bool down;
  };

  // Raw values as SDL gives them: sticks -32768..32767 (y down), triggers 0..32767.
  std::vector<AxisChange> moveAxis(int pad, Axis axis, int raw);
  // Whether a key went down or up because of this button (a key held by two pads stays down).
  std::optional<KeyChange> pressButton(int pad, Button button, bool down);
  // A pad unplugged: its axes and buttons let go.
  std::vector<AxisChange> removeAxes(int pad);
  std::vector<KeyChange> removeButtons(int pad);

  static KeyCode keyFor(Button button);

 private:
  struct Pad {
    float axes[4] = {0, 0, 0, 0};
    std::map<Button, bool> held;
  };
  std::pair<std::optional<float>, std::optional<float>> combined() const;
  std::vector<AxisChange> changes();
  int holders(KeyCode key) const;

  std::map<int, Pad> pads_;
  std::optional<float> horizontal_, vertical_;  // last reported
};

}  // namespace kb
