// Replays a recorded session: before each frame, hands the game that frame's focus changes and
// drawing size (the input service feeds its own events, the interface's presses among them)
// and gives the frame's length.
#pragma once
#include "app/session_recording.h"

namespace kb {

class Engine;

class SessionPlayer {
 public:
  // Starts at once: the next frame the engine steps is the recording's frame 0. Pointer and
  // touch positions are placed on the input's window as it is now. With `recordedScreen` the
  // drawing size follows the recording (headless: there is no window of its own); otherwise
  // the game draws at its window's size and the presses land where they did, relatively.
  SessionPlayer(Engine& engine, SessionRecording session, bool recordedScreen = true);

  bool done() const { return next_ >= session_.frameLengths.size(); }
  // Delivers this frame's events and returns its length; call only while not done().
  float beginFrame();
  long frame() const { return static_cast<long>(next_); }
  const SessionRecording& session() const { return session_; }

 private:
  void startInput();

  Engine& engine_;
  SessionRecording session_;
  std::size_t next_ = 0;     // the frame about to be stepped
  std::size_t nextApp_ = 0;  // the first app event not yet delivered
  bool recordedScreen_ = true;
};

}  // namespace kb
