// The input service: named axes and buttons, keys, the pointer and touches, for one frame at a
// time.
//
// Every source (the SDL feeder in sdl_input.h, tests, a replayed recording) only queues events
// through the inject calls; the frame start of the engine applies the queue, so a key pressed
// between frames reads as "down" for exactly the next frame. The window's event poll must feed
// the queue before this service's frame start (order < 100), or before Engine::step.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/axis_binding.h"
#include "platform/input/input_event.h"
#include "platform/input/input_recording.h"

namespace kb {

class VirtualInput;

class Input : public EngineSystem {
 public:
  Input();
  // As an engine service: reads the engine's VirtualInput service and its frame time.
  explicit Input(Engine& engine);

  // ---- named axes and buttons ------------------------------------------------------------------
  // "Horizontal" (A/D, arrows), "Vertical" (S/W, arrows), "Mouse X", "Mouse Y" (pointer motion).
  float getAxis(const std::string& name) const;     // smoothed
  float getAxisRaw(const std::string& name) const;  // -1, 0 or 1 from keys
  // "Jump" (Space), "Submit" (Return), "Cancel" (Escape), "Fire1" (left Control, left mouse).
  bool getButton(const std::string& name) const;
  bool getButtonDown(const std::string& name) const;
  bool getButtonUp(const std::string& name) const;

  void bindAxis(const std::string& name, const AxisBinding& binding);
  void bindButton(const std::string& name, KeyCode key, KeyCode altKey = KeyCode::None);
  // Named axes and buttons also read the virtual ones of the same name, the larger magnitude (or
  // either button) winning; on by default, so on-screen controls drive what keys drive.
  void setReadsVirtualInput(bool on) { readsVirtual_ = on; }
  bool readsVirtualInput() const { return readsVirtual_; }
  void setVirtualInput(VirtualInput* layer) { virtual_ = layer; }
  // Pointer motion in pixels times this is "Mouse X" / "Mouse Y" (up is positive).
  void setMouseSensitivity(float s) { mouseSensitivity_ = s; }

  // ---- keys
  // --------------------------------------------------------------------------------------
  bool getKey(KeyCode key) const;
  bool getKeyDown(KeyCode key) const;
  bool getKeyUp(KeyCode key) const;
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !downThisFrame_.empty(); }
  // The phone's back key (Escape on desktop) went down this frame.
  bool backPressed() const { return getKeyDown(KeyCode::Escape); }

  // ---- pointer and touches
  // -----------------------------------------------------------------------
  glm::vec2 pointerPosition() const { return pointer_; }  // screen pixels, origin top-left
  glm::vec2 pointerDelta() const { return pointerDelta_; }
  bool getMouseButton(int button) const { return getKey(mouseKey(button)); }
  bool getMouseButtonDown(int button) const { return getKeyDown(mouseKey(button)); }
  bool getMouseButtonUp(int button) const { return getKeyUp(mouseKey(button)); }
  // Touches of this frame: those held, and those that ended this frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int fingerId) const;
  // Screen size in pixels, used for the feeder's normalised touch positions.
  void setScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 screenSize() const { return screen_; }

  // ---- feeding
  // -----------------------------------------------------------------------------------
  void inject(const InputEvent& e) { queue_.push_back(e); }
  void injectKey(KeyCode key, bool down) { inject(InputEvent::keyEvent(key, down)); }
  // A move to pos; with button >= 0 also that button going down or up.
  void injectPointer(glm::vec2 pos, int button = -1, bool down = false) {
    inject(InputEvent::pointerEvent(pos, button, down));
  }
  void injectTouch(int id, glm::vec2 pos, TouchPhase phase) {
    inject(InputEvent::touchEvent(id, pos, phase));
  }
  // Holds the named axis (raw and smoothed) at value, over its keys, until cleared.
  void injectAxis(const std::string& name, float value) {
    inject(InputEvent::axisEvent(name, value));
  }
  void clearAxis(const std::string& name) { inject(InputEvent::axisEvent(name, std::nullopt)); }
  // Releases every held key and button (focus lost).
  void releaseAll();

  // The events applied at this frame's start, in order (for the interface event stream).
  const std::vector<InputEvent>& frameEvents() const { return applied_; }

  // ---- record and replay
  // -------------------------------------------------------------------------
  void startRecording();
  // Stops and hands over what was recorded; frames count from the start of the recording.
  InputRecording stopRecording();
  bool recording() const { return recording_; }
  // Feeds the recording's events at the same frames, counted from the next frame start.
  void startReplay(InputRecording events);
  bool replaying() const { return replayNext_ < replay_.size(); }

  // ---- the frame
  // --------------------------------------------------------------------------------- Clears last
  // frame's edges, applies the queue and advances the smoothed axes by dt seconds.
  void beginFrame(float dt);
  void frameStart(Engine& engine) override;
  int order() const override { return 100; }
  bool runsWhileCovered() const override { return true; }  // the cover reads its presses here

 private:
  void apply(const InputEvent& e);
  void press(KeyCode key, bool down);
  float keyRaw(const AxisBinding& b) const;
  float deviceRaw(const std::string& name) const;
  float deviceSmoothed(const std::string& name) const;
  const VirtualInput* virtualLayer() const;

  Engine* engine_ = nullptr;
  VirtualInput* virtual_ = nullptr;
  bool readsVirtual_ = true;
  float mouseSensitivity_ = 0.1f;

  std::map<std::string, AxisBinding> axes_;
  std::map<std::string, float> smoothed_;
  std::map<std::string, float> overrides_;
  std::map<std::string, std::vector<KeyCode>> buttons_;

  std::set<int> held_;
  std::set<int> downThisFrame_;
  std::set<int> upThisFrame_;

  glm::vec2 pointer_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
  glm::vec2 screen_{1280.0f, 720.0f};
  std::vector<Touch> touches_;

  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applied_;

  long frame_ = 0;  // frames begun since construction
  bool recording_ = false;
  long recordStart_ = 0;
  InputRecording record_;
  InputRecording replay_;
  std::size_t replayNext_ = 0;
  long replayStart_ = 0;
};

}  // namespace kb
