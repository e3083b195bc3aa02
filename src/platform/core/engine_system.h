// A platform subsystem's hooks into the frame (input, physics, interface, rendering, audio).
#pragma once

namespace kb {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1 of the frame: poll input and window events.
  virtual void frameStart(Engine&) {}
  // Step 2, once per physics step, after the components' per-step hooks.
  virtual void physicsStep(Engine&, float /*dt*/) {}
  // Step 6: interface events and layout, then drawing.
  virtual void interfaceEvents(Engine&) {}
  virtual void render(Engine&) {}
  // Around a scene load, after the old scene is gone and before the new one starts.
  virtual void sceneChanged(Engine&) {}
  // Whether the system keeps working while the game is covered (Engine::setCovered): input,
  // the cover itself and drawing do; everything else waits.
  virtual bool runsWhileCovered() const { return false; }
  // Lower runs first within a step.
  virtual int order() const { return 0; }
};

}  // namespace kb
