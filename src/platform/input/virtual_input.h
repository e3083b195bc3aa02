// The virtual-input layer: named buttons and axes that on-screen controls set and input readers
// query by name. A name is created on first use by any operation.
//
// Buttons: the held state changes at once; "pressed this frame" and "released this frame" are
// reported during the frame that starts after the press or release (on-screen controls are
// handled late in a frame, readers run early in the next one), for exactly one frame.
#pragma once
#include <map>
#include <string>

#include "platform/core/engine_system.h"

namespace kb {

class VirtualInput : public EngineSystem {
 public:
  void SetButtonDown(const std::string& name);
  void SetButtonUp(const std::string& name);
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;

  void SetAxis(const std::string& name, float value);
  // The last value set, 0 for a name never set.
  float GetAxis(const std::string& name) const;

  bool hasButton(const std::string& name) const { return buttons_.count(name) != 0; }
  bool hasAxis(const std::string& name) const { return axes_.count(name) != 0; }
  // Releases every button and centres every axis (a scene change, a lost window focus).
  void reset();

  // Moves pending presses and releases into "this frame"; the engine calls it at frame start.
  void beginFrame();
  void frameStart(Engine&) override { beginFrame(); }
  // A new scene brings new widgets; none of them is pressed yet.
  void sceneChanged(Engine&) override { reset(); }
  int order() const override { return 90; }

 private:
  struct Button {
    bool held = false;
    bool pendingDown = false;
    bool pendingUp = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
  };
  std::map<std::string, Button> buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace kb
