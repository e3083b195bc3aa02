/*
 * Presses and releases change the held flag at once and mark a pending edge. beginFrame publishes
 * the pending edges and clears them, so edge readers get one answer for the whole frame. Axes skip
 * this stage.
 */
#include "platform/input/virtual_input.h"

namespace kb {

void VirtualInput::SetButtonDown(const std::string& name) {
  Button& b = buttons_[name];
  if (b.held) return;  // two widgets on one name: the second press is not a new press
  b.held = true;
  b.pendingDown = true;
}

void VirtualInput::SetButtonUp(const std::string& name) {
  Button& b = buttons_[name];
  if (!b.held) return;
  b.held = false;
  b.pendingUp = true;
}

bool VirtualInput::GetButton(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool VirtualInput::GetButtonDown(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.downThisFrame;
}

bool VirtualInput::GetButtonUp(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.upThisFrame;
}

void VirtualInput::SetAxis(const std::string& name, float value) {
  axes_[name] = value;
}

float VirtualInput::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::reset() {
  // Only held buttons get a release edge. The names exist already, so SetButtonUp inserts nothing
  // into the map being walked.
  for (auto& [name, b] : buttons_) SetButtonUp(name);
  for (auto& [name, v] : axes_) v = 0.0f;
}

void VirtualInput::beginFrame() {
  for (auto& [name, b] : buttons_) {
    // A press and release between two calls show up as both edges in one frame, with held already
    // false.
    b.downThisFrame = b.pendingDown;
    b.upThisFrame = b.pendingUp;
    b.pendingDown = b.pendingUp = false;
  }
}

}  // namespace kb
