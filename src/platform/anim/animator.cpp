#include "platform/anim/animator.h"

#include <algorithm>
#include <array>

#include "platform/core/load_context.h"
#include "platform/core/model_field_check.h"
#include "platform/core/type_builder.h"

namespace kb {

void Animator::SetBool(const std::string& parameter, bool value) {
  bools_[parameter] = value;
}

// A parameter that was never set reads as false, and looking it up does not insert it.
bool Animator::GetBool(const std::string& parameter) const {
  auto it = bools_.find(parameter);
  return it != bools_.end() && it->second;
}

const AnimatorState* Animator::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

// Runs `call` on each live hook of a copy of the list, as a hook may change the states. A state
// has a few hooks, so the copy stays on the stack unless it has many.
template <class F>
void forEachHook(const std::vector<Ref<StateHook>>& hooks, F&& call) {
  constexpr std::size_t kOnStack = 8;
  if (hooks.size() > kOnStack) {
    const auto copy = hooks;
    for (const auto& h : copy)
      if (StateHook* hook = h.get()) call(*hook);
    return;
  }
  std::array<Ref<StateHook>, kOnStack> copy;
  std::copy(hooks.begin(), hooks.end(), copy.begin());
  for (std::size_t i = 0; i < hooks.size(); ++i)
    if (StateHook* hook = copy[i].get()) call(*hook);
}

}  // namespace

void Animator::enter(const AnimatorState& s) {
  current_ = s.name;
  stateTime_ = 0.0f;
  const std::string name = s.name;  // `s` may not outlive a hook that changes the states
  forEachHook(s.hooks, [&](StateHook& hook) { hook.onStateEnter(*this, name); });
}

void Animator::leave() {
  const AnimatorState* s = find(current_);
  const std::string name = current_;
  // Cleared before the hooks run, so an exit hook that asks for the current state finds none; the
  // copied name tells it which one ended.
  current_.clear();
  stateTime_ = 0.0f;
  if (!s) return;
  forEachHook(s->hooks, [&](StateHook& hook) { hook.onStateExit(*this, name); });
}

void Animator::evaluate() {
  if (!current_.empty()) return;
  // List order is priority: when two parameters are true, the earlier state is entered.
  for (auto& s : states)
    if (!s.parameter.empty() && GetBool(s.parameter)) {
      enter(s);
      return;
    }
}

void Animator::update() {
  // Entering comes before the time is added, so a new state already counts this frame. After a
  // leave, the next state waits for the next update, and the same one is entered again if its
  // parameter is still true.
  evaluate();
  if (current_.empty()) return;
  const AnimatorState* s = find(current_);
  stateTime_ += time().deltaTime;
  // The slack absorbs rounding in summed frame times: a state of 0.5 seconds ends at 0.499995. A
  // state no longer in the list is left too, without hooks.
  if (!s || !GetBool(s->parameter) || (s->duration > 0.0f && stateTime_ >= s->duration - 1e-5f))
    leave();
}

namespace {

// With the assets folder at hand (validate): the clips the states and the default name must be
// in the model file the avatar's clips come from. Without that file the game falls back to the
// avatar's built-in clips; a clip the file lacks would quietly play one of those, or none.
std::string checkClips(const Animator& a, const LoadContext& ctx) {
  const char* file = avatarModelFile(a.avatar);
  const ModelClipReader read = modelClipReader();
  if (!file || !read || ctx.assetRoot().empty()) return {};
  const std::string relative = std::string("models/") + file;
  std::vector<std::string> clips;
  if (std::string problem = read(ctx.assetRoot() / relative, clips); !problem.empty())
    return "avatar: the model of \"" + a.avatar + "\", " + relative + ", cannot be used (" +
           problem + ")";
  auto lacks = [&](const std::string& clip) {
    return !clip.empty() && std::find(clips.begin(), clips.end(), clip) == clips.end();
  };
  auto says = [&](const std::string& field, const std::string& clip) {
    return field + ": names the clip \"" + clip + "\", which " + relative + " lacks";
  };
  for (std::size_t i = 0; i < a.states.size(); ++i)
    if (lacks(a.states[i].clip))
      return says("states[" + std::to_string(i) + "].clip", a.states[i].clip);
  if (lacks(a.defaultClip)) return says("defaultClip", a.defaultClip);
  return {};
}

}  // namespace

KB_RECORD(AnimatorState) {
  t.field("name", &AnimatorState::name)
      .field("parameter", &AnimatorState::parameter)
      .field("duration", &AnimatorState::duration)
      .field("hooks", &AnimatorState::hooks)
      .field("clip", &AnimatorState::clip, fieldcheck::assetName());
}

KB_COMPONENT(StateHook) {}

KB_COMPONENT(Animator) {
  t.field("states", &Animator::states)
      .field("avatar", &Animator::avatar)
      .field("defaultClip", &Animator::defaultClip)
      .field("blendTime", &Animator::blendTime)
      .field("clipSpeed", &Animator::clipSpeed)
      .field("trueParameters", &Animator::trueParameters)
      .check(checkClips);
}

}  // namespace kb
