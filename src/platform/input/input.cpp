/*
 * Turns queued input events into the key, axis, pointer and touch state that the game reads during
 * a frame. beginFrame clears the previous frame's edges, applies due replay events and then live
 * ones, records them if asked, and smooths the key axes last. The readers combine this device
 * state with an optional virtual layer: the larger value wins for axes, either source counts for
 * buttons. Replayed events take the same path as live ones.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"

namespace kb {

namespace {
float larger(float a, float b) {
  return std::abs(b) > std::abs(a) ? b : a;
}
}  // namespace

Input::Input() {
  AxisBinding h;
  h.negative = KeyCode::A;
  h.positive = KeyCode::D;
  h.altNegative = KeyCode::LeftArrow;
  h.altPositive = KeyCode::RightArrow;
  bindAxis("Horizontal", h);
  AxisBinding v;
  v.negative = KeyCode::S;
  v.positive = KeyCode::W;
  v.altNegative = KeyCode::DownArrow;
  v.altPositive = KeyCode::UpArrow;
  bindAxis("Vertical", v);
  AxisBinding mx;
  mx.source = AxisBinding::Source::MouseX;
  bindAxis("Mouse X", mx);
  AxisBinding my;
  my.source = AxisBinding::Source::MouseY;
  bindAxis("Mouse Y", my);

  // Jump and HandBrake share a key, so both report pressed together.
  bindButton("Jump", KeyCode::Space);
  bindButton("HandBrake", KeyCode::Space);
  bindButton("Submit", KeyCode::Return);
  bindButton("Cancel", KeyCode::Escape);
  bindButton("Fire1", KeyCode::LeftControl, KeyCode::Mouse0);
}

Input::Input(Engine& engine) : Input() {
  engine_ = &engine;
}

void Input::bindAxis(const std::string& name, const AxisBinding& binding) {
  axes_[name] = binding;
  // Besides resetting the axis, this creates the entry that deviceSmoothed reads with at(), which
  // would throw for a missing name.
  smoothed_[name] = 0.0f;
}

void Input::bindButton(const std::string& name, KeyCode key, KeyCode altKey) {
  auto& keys = buttons_[name];
  // Binding a name again replaces its keys; it does not add to them.
  keys = {key};
  if (altKey != KeyCode::None) keys.push_back(altKey);
}

const VirtualInput* Input::virtualLayer() const {
  if (!readsVirtual_) return nullptr;
  // A layer set directly takes precedence over the engine's service. The service is looked up on
  // each call, so nothing stale is kept here.
  if (virtual_) return virtual_;
  return engine_ ? engine_->findService<VirtualInput>() : nullptr;
}

// ---- axes --------------------------------------------------------------------------------------

float Input::keyRaw(const AxisBinding& b) const {
  // Main and alternative keys for one direction count once, and opposite directions held together
  // cancel to 0.
  const bool pos = getKey(b.positive) || getKey(b.altPositive);
  const bool neg = getKey(b.negative) || getKey(b.altNegative);
  return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float Input::deviceRaw(const std::string& name) const {
  // An override wins over the binding and also works for a name that was never bound.
  if (auto o = overrides_.find(name); o != overrides_.end()) return o->second;
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  switch (it->second.source) {
    case AxisBinding::Source::MouseX:
      return pointerDelta_.x * mouseSensitivity_;
    case AxisBinding::Source::MouseY:
      return -pointerDelta_.y * mouseSensitivity_;  // screen y runs down
    case AxisBinding::Source::Keys:
      break;
  }
  return keyRaw(it->second);
}

float Input::deviceSmoothed(const std::string& name) const {
  // Overrides skip smoothing, but beginFrame goes on smoothing the keys underneath, so once the
  // override is lifted the axis returns to the keys' current value.
  if (auto o = overrides_.find(name); o != overrides_.end()) return o->second;
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  // Pointer motion is already an amount for this frame, so it is passed on unsmoothed.
  if (it->second.source != AxisBinding::Source::Keys) return deviceRaw(name);
  return smoothed_.at(name);
}

float Input::getAxis(const std::string& name) const {
  const float device = deviceSmoothed(name);
  const VirtualInput* v = virtualLayer();
  // Size decides and the sign is kept: a device value of -1 beats a virtual 0.4.
  return v ? larger(device, v->GetAxis(name)) : device;
}

float Input::getAxisRaw(const std::string& name) const {
  const float device = deviceRaw(name);
  const VirtualInput* v = virtualLayer();
  return v ? larger(device, v->GetAxis(name)) : device;
}

// ---- buttons and keys --------------------------------------------------------------------------

bool Input::getButton(const std::string& name) const {
  if (auto it = buttons_.find(name); it != buttons_.end())
    for (KeyCode k : it->second)
      if (getKey(k)) return true;
  const VirtualInput* v = virtualLayer();
  return v && v->GetButton(name);
}

bool Input::getButtonDown(const std::string& name) const {
  // Edges are judged per key, so pressing the second key of a button while the first is held
  // reports down again.
  if (auto it = buttons_.find(name); it != buttons_.end())
    for (KeyCode k : it->second)
      if (getKeyDown(k)) return true;
  const VirtualInput* v = virtualLayer();
  return v && v->GetButtonDown(name);
}

bool Input::getButtonUp(const std::string& name) const {
  if (auto it = buttons_.find(name); it != buttons_.end())
    for (KeyCode k : it->second)
      if (getKeyUp(k)) return true;
  const VirtualInput* v = virtualLayer();
  return v && v->GetButtonUp(name);
}

bool Input::getKey(KeyCode key) const {
  return key != KeyCode::None && held_.count(keyIndex(key)) != 0;
}
bool Input::getKeyDown(KeyCode key) const {
  return downThisFrame_.count(keyIndex(key)) != 0;
}
bool Input::getKeyUp(KeyCode key) const {
  return upThisFrame_.count(keyIndex(key)) != 0;
}

const Touch* Input::touch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::releaseAll() {
  // The loop walks held_ itself, so the injection calls must not alter it before the loop ends.
  for (int code : held_) {
    const auto key = static_cast<KeyCode>(code);
    // Mouse buttons share the key code range but are released as pointer events, numbered from
    // Mouse0 as 0. The arithmetic needs their codes to be consecutive.
    if (code >= keyIndex(KeyCode::Mouse0) && code <= keyIndex(KeyCode::Mouse2))
      injectPointer(pointer_, code - keyIndex(KeyCode::Mouse0), false);
    else
      injectKey(key, false);
  }
}

// ---- the frame ---------------------------------------------------------------------------------

void Input::press(KeyCode key, bool down) {
  const int code = keyIndex(key);
  if (key == KeyCode::None) return;
  if (down) {
    // A repeated down for a key already held adds no new edge. A press and release within one
    // frame leaves the key in both edge sets though no longer held, so a quick tap can still be
    // seen.
    if (held_.insert(code).second) downThisFrame_.insert(code);
  } else if (held_.erase(code)) {
    upThisFrame_.insert(code);
  }
}

void Input::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      press(e.key, e.down);
      break;
    case InputEvent::Kind::Pointer:
      // Steps add up over the frame: moving from 10 to 14 and back to 11 gives 4 - 3 = 1. The
      // delta must be taken before the position is overwritten.
      pointerDelta_ += e.position - pointer_;
      pointer_ = e.position;
      if (e.button >= 0) press(mouseKey(e.button), e.down);
      break;
    case InputEvent::Kind::Touch: {
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.touchId; });
      if (e.phase == TouchPhase::Began || it == touches_.end()) {
        if (e.phase != TouchPhase::Began) break;  // a move of a finger we never saw go down
        // A finger that begins again under a known id reuses its entry, so an id appears only once
        // in the list.
        if (it == touches_.end())
          it = touches_.insert(touches_.end(), Touch{e.touchId, e.position, {}, e.phase});
        it->position = e.position;
        it->deltaPosition = {};
        it->phase = TouchPhase::Began;
        break;
      }
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // An ended touch stays listed for the rest of the frame so readers can see it end; the next
      // beginFrame removes it.
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
        it->phase = e.phase;
      else if (it->phase != TouchPhase::Began)  // a touch that began this frame reads as began
        it->phase = e.phase;
      break;
    }
    case InputEvent::Kind::Axis:
      // An axis event without a value lifts the override and gives the axis back to its binding.
      if (e.value)
        overrides_[e.axis] = *e.value;
      else
        overrides_.erase(e.axis);
      break;
  }
}

void Input::beginFrame(float dt) {
  // now is this frame's number, while frame_ already names the next one. A recording or replay
  // started between frames therefore counts the coming frame as 0.
  const long now = frame_++;
  downThisFrame_.clear();
  upThisFrame_.clear();
  pointerDelta_ = {};
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    // A touch reads as stationary unless an event applied below says otherwise.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<InputEvent> events;
  // Events whose frame has passed are also taken, so none is skipped. This stops at the first
  // later one and so needs the list sorted by frame.
  while (replayNext_ < replay_.size() && replay_[replayNext_].frame <= now - replayStart_)
    events.push_back(replay_[replayNext_++].event);
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();

  for (const InputEvent& e : events) {
    apply(e);
    // Frames are stored relative to the start: an event applied at 102 in a recording begun at 100
    // is stored as 2, and a replay begun at 500 plays it at 502.
    if (recording_) record_.push_back({now - recordStart_, e});
  }
  applied_ = std::move(events);

  // Runs after the events so that a key pressed this frame already moves its axis. With
  // sensitivity 3 and a step of 1/60 s, the value moves 0.05 per frame and reaches 1 in 20 frames.
  for (auto& [name, binding] : axes_)
    if (binding.source == AxisBinding::Source::Keys)
      smoothed_[name] = smoothAxis(smoothed_[name], keyRaw(binding), dt, binding);
}

void Input::frameStart(Engine& engine) {
  beginFrame(engine.time().unscaledDeltaTime);
}

// ---- record and replay -------------------------------------------------------------------------

void Input::startRecording() {
  record_.clear();
  recording_ = true;
  recordStart_ = frame_;
}

InputRecording Input::stopRecording() {
  recording_ = false;
  InputRecording out = std::move(record_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  record_.clear();
  return out;
}

void Input::startReplay(InputRecording events) {
  // The sort is stable because events of one frame must keep their order: a press swapped with its
  // release would leave the key held.
  std::stable_sort(
      events.begin(), events.end(),
      [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
  replay_ = std::move(events);
  replayNext_ = 0;
  replayStart_ = frame_;
}

}  // namespace kb
