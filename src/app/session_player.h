// Replays a recorded session: before each frame, hands the game that frame's focus changes and
// drawing size (the input service feeds its own events, the interface's presses among them)
// and gives the frame's length.
#pragma once
#include "app/session_recording.h"

namespace kb {

class Engine;

class SessionPlayer {
 public:
  // Starts at once: the next frame the engine steps is the recording's frame 0.
  SessionPlayer(Engine& engine, SessionRecording session);

  bool done() const { return next_ >= session_.frameLengths.size(); }
  // Delivers this frame's events and returns its length; call only while not done().
  float beginFrame();
  long frame() const { return static_cast<long>(next_); }
  const SessionRecording& session() const { return session_; }

 private:
  Engine& engine_;
  SessionRecording session_;
  std::size_t next_ = 0;     // the frame about to be stepped
  std::size_t nextApp_ = 0;  // the first app event not yet delivered
};

}  // namespace kb
