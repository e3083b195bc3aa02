// A level of the game set up as the program sets it up, for benchmarks: headless, or drawn into
// a hidden window (SDL_VIDEODRIVER=offscreen when there is no display), with or without the
// game's own driver, saved data in a throw-away directory.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace kb {

namespace bench {
// The level whose headless frame costs most (the steady-frame benchmark finds it), and the
// stretch of its driver's run in which the car is driven on its own: the walk to the car is over
// (the car is on the road from about frame 300), and the routine that moves the car once it is
// parked (after about frame 1600) has not begun.
constexpr int kBusiestLevel = 9;
constexpr long kSteadyFirst = 300, kSteadyLast = 1600;
}  // namespace bench

class Renderer;
class Window;

struct SessionOptions {
  std::string scene = "GamePlay";
  int level = 1;
  bool autoplay = true;
  bool rendered = false;
  // The real audio device (SDL's dummy driver unless SDL_AUDIODRIVER names one): voices are
  // started, mixed on SDL's audio thread and stopped as in play, with nothing heard.
  bool sound = false;
};

class LevelSession {
 public:
  explicit LevelSession(const SessionOptions& options);
  ~LevelSession();

  // Empty when the session started; otherwise why it did not.
  const std::string& error() const { return error_; }
  Engine& engine() { return *engine_; }
  // Drawn sessions: the renderer, at the quality the game picks for this GL renderer.
  Renderer* renderer() { return renderer_.get(); }
  Window* window() { return window_.get(); }
  // What the session's sounds play through, and whether that output is running: the real
  // mixer device with an open SDL audio device that plays, or a silent stand-in.
  struct SoundOutput {
    std::string name;
    bool mixerPlaying = false;
  };
  SoundOutput soundOutput() const;
  // Voices sounding now (allocates nothing: for counted frames).
  std::size_t voicesSounding() const;
  // One frame of 1/60 s: window events, the engine's step, the swap.
  void frame();
  long frames() const { return frames_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;
  long frames_ = 0;
};

}  // namespace kb
