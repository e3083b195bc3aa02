/*
 * Draws notes into a float buffer, interleaved when stereo. addTone and addNoise compute one mono
 * note under an attack, decay and release envelope, cut to what fits on the canvas, and pass it to
 * mix, which pans it and adds it to what is there. Sums may go beyond 1.0 along the way, since
 * toClip scales everything at the end. The sine table is the one thing canvases share, and it does
 * not change once built, so separate canvases can be drawn on separate threads.
 */
#include "platform/audio/synth_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb {

namespace {

// Tied to the shift in sine(): 4096 is 2^12, and a 32-bit phase shifted right by 20 leaves 12
// bits. Changing one means changing the other.
constexpr std::size_t kTableSize = 4096;

// Table lookup with interpolation: a few times faster than std::sin for whole songs.
const std::array<float, kTableSize + 1>& sineTable() {
  // A local static is built once even when several threads arrive first together. The extra last
  // entry lets sine() read i + 1 at i = 4095.
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (std::size_t i = 0; i <= kTableSize; ++i) {
      t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(kTableSize)));
    }
    return t;
  }();
  return table;
}

// Phase as a fraction of a cycle in 32 bits: harmonics are plain multiples that wrap for free.
float sine(std::uint32_t phase) {
  const auto& table = sineTable();
  const std::uint32_t i = phase >> 20;  // top 12 bits index the 4096-entry table
  // The low 20 bits say how far the phase lies between two entries; 1048576 is 2^20, so f stays
  // below 1. Phase 2^30 gives i = 1024 and f = 0, the peak of the sine.
  const float f = static_cast<float>(phase & 0xFFFFFu) * (1.0f / 1048576.0f);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Phase advance per frame, where 2^32 is a full cycle: a quarter of the sample rate gives 2^30.
// The signed 64-bit step in between lets negative or very high frequencies wrap instead of
// overflowing the conversion.
std::uint32_t phaseStep(double hz) {
  // Truncation is fine here: the error is a billionth of a hertz.
  return static_cast<std::uint32_t>(
      static_cast<std::int64_t>(hz / SynthCanvas::kRate * 4294967296.0));
}

// Rise and fall as raised-cosine fades (sin^2, from the table), so notes begin and end without
// a click; the exponential decay in between is stepped by the caller.
float fade(double x) {
  // 2^30 is a quarter cycle, so x from 0 to 1 takes the sine from 0 to 1. Halfway, sin(45°)
  // squared gives 0.5.
  const float s = sine(static_cast<std::uint32_t>(std::clamp(x, 0.0, 1.0) * 1073741824.0));
  return s * s;
}

// Needs n < count, as the subtraction is unsigned. A zero attack or release skips its branch and
// so its division. In a note shorter than both together the two fades overlap and multiply.
float fades(std::size_t n, std::size_t count, std::size_t attack, std::size_t release) {
  float level = 1.0f;
  if (n < attack) level *= fade(static_cast<double>(n) / static_cast<double>(attack));
  const std::size_t left = count - n;
  if (left < release) level *= fade(static_cast<double>(left) / static_cast<double>(release));
  return level;
}

// Equal-power pan, scaled so the centre keeps full level in each channel.
std::array<float, 2> panGains(float pan) {
  // Pan 0 is 45°, where cosine and sine times sqrt(2) are both 1. Pan -1 gives about 1.414 on the
  // left and 0 on the right.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
          static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

// Xorshift step. Zero maps to itself, so the state must start nonzero.
std::uint32_t nextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

SynthCanvas::SynthCanvas(std::size_t frames, int channels)
    : frames_(frames),
      channels_(channels == 2 ? 2 : 1),
      samples_(frames * static_cast<std::size_t>(channels_), 0.0f) {}

SynthCanvas SynthCanvas::ofSeconds(double seconds, int channels) {
  return SynthCanvas(frameAt(seconds), channels);
}

std::size_t SynthCanvas::frameAt(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kRate));
}

// Does no bounds check: callers must pass a note that fits between `first` and the canvas end.
void SynthCanvas::mix(std::size_t first, const std::vector<float>& note, float pan) {
  if (channels_ == 1) {
    for (std::size_t n = 0; n < note.size(); ++n) samples_[first + n] += note[n];
    return;
  }
  const auto gains = panGains(pan);
  float* out = samples_.data() + first * 2;
  for (float v : note) {
    *out++ += v * gains[0];
    *out++ += v * gains[1];
  }
}

void SynthCanvas::addTone(const Tone& tone, double start, double duration, float gain, float pan) {
  const std::size_t first = frameAt(start);
  const std::size_t count = frameAt(duration);
  // The inner min keeps the unsigned subtraction from wrapping when the note starts past the end.
  // On 1000 frames, a 300-frame note at 900 keeps 100 frames, and one at 1200 keeps none.
  const std::size_t kept = std::min(count, frames_ - std::min(first, frames_));
  const std::size_t attack = frameAt(tone.attack), release = frameAt(tone.release);
  const double dt = 1.0 / kRate;
  // Decay per frame as a factor; multiplying by it repeatedly gives the exponential without
  // calling exp for each sample.
  const auto decayStep = static_cast<float>(std::exp(-tone.decay * dt));
  const bool steady = tone.endFrequency <= 0.0 && tone.vibratoHz <= 0.0;

  // Only the partials that sound, so the inner loop does no testing.
  std::array<float, 6> amp{};
  std::array<std::uint32_t, 6> mult{};
  std::size_t partials = 0;
  for (std::size_t h = 0; h < tone.harmonics.size(); ++h) {
    if (tone.harmonics[h] == 0.0f) continue;
    amp[partials] = tone.harmonics[h] * gain;
    mult[partials++] = static_cast<std::uint32_t>(h + 1);
  }

  std::vector<float> note(kept);
  std::uint32_t step = phaseStep(tone.frequency);
  const std::uint32_t vibratoStep = phaseStep(tone.vibratoHz);
  std::uint32_t phase = 0, vibratoPhase = 0;
  float decayed = 1.0f;
  for (std::size_t n = 0; n < kept; ++n) {
    if (!steady) {
      const double t = static_cast<double>(n) * dt;
      double f = tone.frequency;
      // Linear in hertz and measured against the full duration, so a note cut off by the canvas
      // end still glides at its intended speed.
      if (tone.endFrequency > 0.0) f += (tone.endFrequency - tone.frequency) * (t / duration);
      if (tone.vibratoHz > 0.0) f *= 1.0 + tone.vibratoDepth * sine(vibratoPhase);
      step = phaseStep(f);
      vibratoPhase += vibratoStep;
    }
    float value = 0.0f;
    for (std::size_t p = 0; p < partials; ++p) value += amp[p] * sine(phase * mult[p]);
    if (n >= attack) decayed *= decayStep;
    // Takes count, not kept: a note that runs off the canvas is cut there rather than released
    // early.
    note[n] = value * decayed * fades(n, count, attack, release);
    // Phase is accumulated instead of computed from time, so a changing frequency bends the wave
    // without a jump.
    phase += step;
  }
  mix(first, note, pan);
}

void SynthCanvas::addNoise(const NoiseHit& noise, double start, double duration, float gain,
                           float pan) {
  const std::size_t first = frameAt(start);
  const std::size_t count = frameAt(duration);
  const std::size_t kept = std::min(count, frames_ - std::min(first, frames_));
  const std::size_t attack = frameAt(noise.attack), release = frameAt(noise.release);
  const auto decayStep = static_cast<float>(std::exp(-noise.decay / kRate));
  std::uint32_t state = noise.seed ? noise.seed : 1;
  float low = 0.0f, decayed = 1.0f;
  std::vector<float> note(kept);
  for (std::size_t n = 0; n < kept; ++n) {
    const float white = static_cast<float>(nextRandom(state)) / 2147483648.0f - 1.0f;
    // Moves `low` part of the way to the new sample: with 0.5 and a steady input of 1 it goes 0.5,
    // 0.75, 0.875. At 1 it follows the input, which leaves practically nothing for the high-pass.
    low += noise.lowpass * (white - low);
    const float value = noise.highpass ? white - low : low;
    if (n >= attack) decayed *= decayStep;
    note[n] = value * gain * decayed * fades(n, count, attack, release);
  }
  mix(first, note, pan);
}

void SynthCanvas::addCanvas(const SynthCanvas& other, std::size_t firstFrame) {
  // A canvas with another channel count, or one placed past the end, adds nothing.
  if (other.channels_ != channels_ || firstFrame >= frames_) return;
  const std::size_t kept =
      std::min(other.frames_, frames_ - firstFrame) * static_cast<std::size_t>(channels_);
  float* out = samples_.data() + firstFrame * static_cast<std::size_t>(channels_);
  for (std::size_t i = 0; i < kept; ++i) out[i] += other.samples_[i];
}

// A channel out of range is clamped to the nearest one, but a frame past the end throws
// std::out_of_range.
float SynthCanvas::at(std::size_t frame, int channel) const {
  return samples_.at(frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(std::clamp(channel, 0, channels_ - 1)));
}

AudioClip SynthCanvas::toClip(std::string name, float peak) const {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent canvas gets scale 0, which avoids dividing by zero. With a loudest sample of 2.0 and
  // peak 0.8 the scale is 0.4.
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
  std::vector<std::int16_t> pcm(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.begin(), [scale](float s) {
    const float x = std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f;
    // The cast drops the fraction, so half is added away from zero first: -13106.8 becomes -13107.
    return static_cast<std::int16_t>(x >= 0.0f ? x + 0.5f : x - 0.5f);
  });
  return AudioClip::fromInt16(std::move(name), channels_, std::move(pcm));
}

}  // namespace kb
