// The game's own mixer of voices into an interleaved stereo float buffer, for an audio callback
// on another thread. Everything is sized once: a fixed pool of voices and a fixed queue of
// commands from the game thread. The game thread starts, stops, pauses and sets the gain of
// voices; the callback (mix) takes those commands, sums the voices — any clip format: int16
// or float, mono or stereo, any sample rate — and saturates the sum at full scale. Neither side
// allocates once constructed; the callback takes only a lock the game holds for the rare drain
// of a full queue (say, when the output is not running and nothing takes the commands).
//
// No gain ever jumps: a start, a stop, a pause, a resume and every change of gain move the
// voice's gain in a straight line over a short fixed ramp, so none is heard as a click. A stop
// fades to silence and frees the voice only then; a pause fades out and holds the place where
// the fade ended; a resume fades back in from there.
//
// A voice's slot keeps its clip (and so its samples) alive until the callback has said it is
// done with it: a stopped voice's slot is reused only once the callback has faded it out.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

class VoiceMixer {
 public:
  using Id = std::uint64_t;  // the caller's voice id; 0 is never a voice

  // The length of a gain's ramp unless told otherwise: it puts the click of a stop some 45 dB
  // below a step's, and is short enough not to blunt the attack of a sound.
  static constexpr double kRampSeconds = 0.005;

  // `voices` can sound at once (at least 1); `rate` is the output's frames per second;
  // `rampFrames` how many output frames a gain takes to reach a new value (at least 1, which
  // is a step; by default kRampSeconds at `rate`).
  VoiceMixer(int voices, int rate, std::size_t queueCapacity = 256,
             std::optional<int> rampFrames = std::nullopt);
  VoiceMixer(const VoiceMixer&) = delete;
  VoiceMixer& operator=(const VoiceMixer&) = delete;

  int voices() const { return static_cast<int>(slots_.size()); }
  int rate() const { return rate_; }
  int rampFrames() const { return rampFrames_; }

  // Game thread. Starts a voice in a free slot, fading in from silence; false when every slot
  // still sounds or the clip has no samples (a silent clip), so nothing is heard. Gains are
  // clamped to 0..1.
  bool start(Id id, const AudioClip& clip, float gain, bool loop);
  // These do nothing for an id that holds no slot.
  void stop(Id id);
  void pause(Id id);
  void resume(Id id);
  void setGain(Id id, float gain);
  // Whether the voice holds a slot (it found one, and is neither stopped nor replaced).
  bool holds(Id id) const { return find(id) != nullptr; }
  // Whether the voice holds a slot and the callback has not finished it.
  bool sounding(Id id) const;

  // Audio thread: writes `frames` stereo frames (2 floats each) of the voices' sum.
  void mix(float* out, std::size_t frames);

 private:
  enum class Kind : std::uint8_t { Start, Stop, Pause, Resume, Gain };
  struct Command {
    Kind kind = Kind::Stop;
    int slot = 0;
    std::uint32_t generation = 0;
    float gain = 0.0f;
    bool loop = false;
    const std::int16_t* pcm16 = nullptr;
    const float* pcmF32 = nullptr;
    int channels = 1;
    std::size_t frames = 0;
    double step = 1.0;  // clip frames per output frame
  };
  // The game thread's view of a slot.
  struct Slot {
    Id id = 0;  // 0: no voice the game can address (free, or stopped and waiting for the callback)
    std::uint32_t generation = 0;
    AudioClip clip;  // keeps the samples alive while the callback may read them
  };
  // What a voice the callback plays is doing: fading out ends in Paused or in the slot freed.
  enum class Phase : std::uint8_t { Sounding, Pausing, Paused, Stopping };
  // The callback's view of a slot.
  struct Playing {
    bool active = false;
    bool loop = false;
    Phase phase = Phase::Sounding;
    std::uint32_t generation = 0;
    float level = 0.0f;   // the gain the game asked for, returned to on a resume
    float gain = 0.0f;    // the gain of the last frame mixed
    float target = 0.0f;  // where the gain is going
    float gainStep = 0.0f;
    int rampLeft = 0;  // frames until the gain is the target; 0 when it is
    const std::int16_t* pcm16 = nullptr;
    const float* pcmF32 = nullptr;
    int channels = 1;
    std::size_t frames = 0;
    double step = 1.0;
    double position = 0.0;
  };

  Slot* find(Id id);
  const Slot* find(Id id) const;
  bool slotDone(std::size_t slot) const;
  void push(const Command& command);
  // Takes every queued command; the caller is the only consumer (the callback, or the game
  // thread holding mixLock_).
  void drain();
  void apply(const Command& command);
  void finish(std::size_t slot);
  void rampTo(Playing& voice, float target) const;
  // Fades the voice out, to end in `next` (Pausing or Stopping).
  void fadeOut(Playing& voice, std::size_t slot, Phase next);
  // The fade out has reached silence: pauses the voice or frees its slot.
  void settle(Playing& voice, std::size_t slot);
  void mixVoice(Playing& voice, std::size_t slot, float* out, std::size_t frames);

  int rate_;
  int rampFrames_;
  std::vector<Slot> slots_;
  std::vector<Playing> playing_;
  // The generation the callback is done with, per slot; equal to the slot's generation when
  // the slot may be reused.
  std::unique_ptr<std::atomic<std::uint32_t>[]> done_;
  // One producer (the game thread), one consumer (the callback): a ring of commands.
  std::vector<Command> queue_;
  std::atomic<std::size_t> head_{0};  // next to read, written by the consumer
  std::atomic<std::size_t> tail_{0};  // next to write, written by the producer
  std::mutex mixLock_;
};

}  // namespace kb
