// A float sample buffer that the sound synthesiser draws tones and noise onto before turning
// it into a clip. Everything here is deterministic: no clocks, no shared random state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

// A pitched note: a sum of harmonics under an attack / exponential decay / release envelope.
struct Tone {
  double frequency = 440.0;
  double endFrequency = 0.0;             // > 0: glide to this by the end of the note
  std::array<float, 6> harmonics{1.0f};  // amplitude of partial 1..6
  double attack = 0.005;                 // seconds of rise from silence
  double release = 0.02;                 // seconds of fall to silence at the note's end
  double decay = 0.0;                    // exponential decay rate per second after attack
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // fraction of the frequency
};

// A burst of white noise through a one-pole low-pass (and optionally the high-pass remainder).
struct NoiseHit {
  double attack = 0.001;
  double release = 0.01;
  double decay = 0.0;
  float lowpass = 1.0f;  // one-pole coefficient 0..1; 1 lets everything through
  bool highpass = false;
  std::uint32_t seed = 1;
};

class SynthCanvas {
 public:
  static constexpr int kRate = AudioClip::kDefaultRate;

  SynthCanvas(std::size_t frames, int channels);
  static SynthCanvas ofSeconds(double seconds, int channels);

  std::size_t frames() const { return frames_; }
  int channels() const { return channels_; }
  static std::size_t frameAt(double seconds);

  // pan -1 (left) .. 1 (right), ignored on a mono canvas. Parts past the end are cut off.
  void addTone(const Tone& tone, double start, double duration, float gain, float pan = 0.0f);
  void addNoise(const NoiseHit& noise, double start, double duration, float gain, float pan = 0.0f);

  // Adds another canvas of the same channel count, starting at `firstFrame`.
  void addCanvas(const SynthCanvas& other, std::size_t firstFrame);

  float at(std::size_t frame, int channel) const;

  // Scales the loudest sample to `peak` (0..1) and converts to 16-bit.
  AudioClip toClip(std::string name, float peak) const;

 private:
  void mix(std::size_t first, const std::vector<float>& note, float pan);

  std::size_t frames_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace kb
