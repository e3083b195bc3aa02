#include "platform/anim/animator.h"

#include "platform/core/type_builder.h"

namespace kb {

void Animator::SetBool(const std::string& parameter, bool value) {
  bools_[parameter] = value;
}

bool Animator::GetBool(const std::string& parameter) const {
  auto it = bools_.find(parameter);
  return it != bools_.end() && it->second;
}

const AnimatorState* Animator::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::enter(const AnimatorState& s) {
  current_ = s.name;
  stateTime_ = 0.0f;
  const auto hooks = s.hooks;  // a hook may change the states
  for (auto& h : hooks)
    if (StateHook* hook = h.get()) hook->onStateEnter(*this, s.name);
}

void Animator::leave() {
  const AnimatorState* s = find(current_);
  const std::string name = current_;
  current_.clear();
  stateTime_ = 0.0f;
  if (!s) return;
  const auto hooks = s->hooks;
  for (auto& h : hooks)
    if (StateHook* hook = h.get()) hook->onStateExit(*this, name);
}

void Animator::evaluate() {
  if (!current_.empty()) return;
  for (auto& s : states)
    if (!s.parameter.empty() && GetBool(s.parameter)) {
      enter(s);
      return;
    }
}

void Animator::update() {
  evaluate();
  if (current_.empty()) return;
  const AnimatorState* s = find(current_);
  stateTime_ += time().deltaTime;
  if (!s || !GetBool(s->parameter) || (s->duration > 0.0f && stateTime_ >= s->duration - 1e-5f))
    leave();
}

KB_RECORD(AnimatorState) {
  t.field("name", &AnimatorState::name)
      .field("parameter", &AnimatorState::parameter)
      .field("duration", &AnimatorState::duration)
      .field("hooks", &AnimatorState::hooks)
      .field("clip", &AnimatorState::clip);
}

KB_COMPONENT(StateHook) {}

KB_COMPONENT(Animator) {
  t.field("states", &Animator::states)
      .field("avatar", &Animator::avatar)
      .field("defaultClip", &Animator::defaultClip)
      .field("blendTime", &Animator::blendTime)
      .field("clipSpeed", &Animator::clipSpeed)
      .field("trueParameters", &Animator::trueParameters);
}

}  // namespace kb
