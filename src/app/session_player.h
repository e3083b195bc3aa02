// Replays a recorded session: before each frame, hands the game that frame's focus changes and
// drawing size (the input service feeds its own events, the interface's presses among them)
// and gives the frame's length.
#pragma once
#include <map>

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
  // This frame's input events, presses moved onto their controls where the layout differs.
  void feedInput(long frame);

  Engine& engine_;
  SessionRecording session_;
  std::size_t next_ = 0;     // the frame about to be stepped
  std::size_t nextApp_ = 0;  // the first app event not yet delivered
  bool recordedScreen_ = true;
  InputRecording input_;          // in window pixels of this run
  std::size_t nextInput_ = 0;
  std::size_t nextPress_ = 0;
  std::map<int, glm::vec2> shift_;  // per interface pointer: from the recorded press to its control
};

}  // namespace kb
