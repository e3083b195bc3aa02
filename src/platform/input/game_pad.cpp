/*
 * Merges the sticks, triggers and buttons of several pads into two axis values and a set of keys.
 * Each event updates its pad's stored state, the result over all pads is worked out again, and
 * only a difference from before is returned. When a pad goes, removeButtons has to run before
 * removeAxes, which erases the pad together with its record of held buttons.
 */
#include "platform/input/game_pad.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

float normalised(GamePads::Axis axis, int raw) {
  // The negative range is one step longer, so -32768 would fall just below -1 without the clamp.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (axis == GamePads::Axis::LeftY) v = -v;  // up is forward
  return v;
}

float larger(float a, float b) {
  return std::abs(b) > std::abs(a) ? b : a;
}

// Outside the dead zone, rescaled so the value starts from 0 at its edge.
std::optional<float> live(float v) {
  // For example 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes -0.5. Inside the zone the
  // result is empty, not 0, so that the axis is let go.
  const float m = std::abs(v);
  if (m < GamePads::kDeadZone) return std::nullopt;
  return std::copysign((m - GamePads::kDeadZone) / (1.0f - GamePads::kDeadZone), v);
}

}  // namespace

KeyCode GamePads::keyFor(Button b) {
  switch (b) {
    case Button::A:
    case Button::X:
      return KeyCode::Space;
    case Button::Y:
      return KeyCode::C;
    case Button::B:
    case Button::Back:
    case Button::Start:
      return KeyCode::Escape;
    case Button::Other:
      break;
  }
  return KeyCode::None;
}

std::pair<std::optional<float>, std::optional<float>> GamePads::combined() const {
  float h = 0.0f, v = 0.0f;
  for (const auto& [id, p] : pads_) {
    h = larger(h, p.axes[static_cast<int>(Axis::LeftX)]);
    // Both triggers fully pressed cancel to 0. The stick and the triggers compete by size and do
    // not add up.
    const float triggers =
        p.axes[static_cast<int>(Axis::RightTrigger)] - p.axes[static_cast<int>(Axis::LeftTrigger)];
    v = larger(v, larger(p.axes[static_cast<int>(Axis::LeftY)], triggers));
  }
  return {live(h), live(v)};
}

std::vector<GamePads::AxisChange> GamePads::changes() {
  std::vector<AxisChange> out;
  const auto [h, v] = combined();
  // Both remembered values start empty, so drift inside the dead zone reports nothing, and letting
  // go is reported once.
  if (h != horizontal_) out.push_back({"Horizontal", h});
  if (v != vertical_) out.push_back({"Vertical", v});
  horizontal_ = h;
  vertical_ = v;
  return out;
}

std::vector<GamePads::AxisChange> GamePads::moveAxis(int pad, Axis axis, int raw) {
  pads_[pad].axes[static_cast<int>(axis)] = normalised(axis, raw);
  return changes();
}

int GamePads::holders(KeyCode key) const {
  int n = 0;
  // Counts buttons, not pads, since A and X on one pad both hold Space.
  for (const auto& [id, p] : pads_)
    for (const auto& [b, down] : p.held)
      if (down && keyFor(b) == key) ++n;
  return n;
}

std::optional<GamePads::KeyChange> GamePads::pressButton(int pad, Button button, bool down) {
  const KeyCode key = keyFor(button);
  if (key == KeyCode::None) return std::nullopt;
  const int before = holders(key);
  pads_[pad].held[button] = down;
  const int after = holders(key);
  // Only a step between none and some matters. With A held, pressing X goes from 1 to 2 and says
  // nothing; releasing both ends in 1 to 0, which reports the key up.
  if ((before == 0) == (after == 0)) return std::nullopt;
  return KeyChange{key, after > 0};
}

std::vector<GamePads::KeyChange> GamePads::removeButtons(int pad) {
  std::vector<KeyChange> out;
  auto it = pads_.find(pad);
  if (it == pads_.end()) return out;
  // The held buttons are gathered first because pressButton writes to the same map.
  std::vector<Button> held;
  for (const auto& [b, down] : it->second.held)
    if (down) held.push_back(b);
  for (Button b : held)
    if (auto c = pressButton(pad, b, false)) out.push_back(*c);
  return out;
}

std::vector<GamePads::AxisChange> GamePads::removeAxes(int pad) {
  pads_.erase(pad);
  return changes();
}

}  // namespace kb
