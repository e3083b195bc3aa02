// Records a play session while it runs: the input service's events (presses on the interface
// among them) and focus changes, each with the frame it came before, and every frame's real length.
#pragma once
#include "app/session_recording.h"

namespace kb {

class Engine;

class SessionRecorder {
 public:
  // Starts at once: the next frame the engine steps is frame 0.
  SessionRecorder(Engine& engine, SessionHeader header);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The drawing size before the next frame; recorded when it changes.
  void screenSize(glm::ivec2 size);
  // Call after each Engine::step with the length it was given.
  void frameDone(float seconds);
  long frames() const { return static_cast<long>(session_.frameLengths.size()); }

  // Stops recording and hands over the session.
  SessionRecording finish();

 private:
  void stopListening();

  void noteWindow();

  Engine& engine_;
  SessionRecording session_;
  // The input's window size from each frame on, to store positions as fractions of it.
  std::vector<std::pair<long, glm::vec2>> windows_;
  glm::ivec2 screen_{0};
  int focusListener_ = 0;
  bool observerCleared_ = false;
  bool finished_ = false;
};

}  // namespace kb
