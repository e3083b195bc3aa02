// Key codes of the keyboard and mouse buttons, numbered the classic way: printable keys are their
// lower-case ASCII code ('c' is 99), Escape 27, arrows 273-276, mouse buttons from 323.
#pragma once
#include <string>

namespace kb {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also the phone's back key
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323,  // left
  Mouse1 = 324,  // right
  Mouse2 = 325,  // middle
};

constexpr int keyIndex(KeyCode k) {
  return static_cast<int>(k);
}

// The mouse button's key code; button 0 is the left one.
constexpr KeyCode mouseKey(int button) {
  return static_cast<KeyCode>(keyIndex(KeyCode::Mouse0) + button);
}

// By name: "c", "escape", "up", "left shift", "mouse 0"; KeyCode::None for an unknown name.
KeyCode keyCodeFromName(const std::string& name);
std::string keyName(KeyCode key);

}  // namespace kb
