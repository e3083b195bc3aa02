/*
 * Each factory fills a Data block and then hands it over as pointer-to-const, so a finished clip
 * cannot change and its copies can share it. Readers pick the sample array by the stored format,
 * and a silent clip has a length but leaves both arrays empty.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kb {

namespace {

// Runs before make() divides by the channel count.
void checkLayout(int channels, int sampleRate) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("AudioClip: channels must be 1 or 2");
  if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}

}  // namespace

// Even an empty clip owns a Data block, so the accessors need no null check; its length is 0 /
// 44100.
AudioClip::AudioClip() : data_(std::make_shared<const Data>()) {}

template <class Sample>
AudioClip AudioClip::make(std::string name, int channels, int sampleRate, SampleFormat format,
                          std::vector<Sample> samples, std::vector<Sample> Data::*store) {
  checkLayout(channels, sampleRate);
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  data->channels = channels;
  data->rate = sampleRate;
  data->format = format;
  // Five stereo samples make 2 whole frames, and the resize below then keeps 4 samples.
  data->frames = samples.size() / static_cast<std::size_t>(channels);
  samples.resize(data->frames * static_cast<std::size_t>(channels));
  (*data).*store = std::move(samples);
  return AudioClip(std::move(data));
}

AudioClip AudioClip::fromInt16(std::string name, int channels, std::vector<std::int16_t> samples,
                               int sampleRate) {
  // The format and the member pointer must name the same array, or readers would look in the empty
  // one.
  return make(std::move(name), channels, sampleRate, SampleFormat::Int16, std::move(samples), &Data::pcm16);
}

AudioClip AudioClip::fromFloat(std::string name, int channels, std::vector<float> samples,
                               int sampleRate) {
  return make(std::move(name), channels, sampleRate, SampleFormat::Float32, std::move(samples), &Data::pcmF32);
}

double AudioClip::lengthSeconds() const {
  return static_cast<double>(data_->frames) / static_cast<double>(data_->rate);
}

AudioClip AudioClip::silent(std::string name, int channels, std::size_t frames, int sampleRate) {
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  // Unlike the sample factories, this corrects bad values instead of throwing: 6 channels become
  // 2, and a rate of 0 becomes the default.
  data->channels = std::clamp(channels, 1, 2);
  data->rate = sampleRate > 0 ? sampleRate : kDefaultRate;
  data->frames = frames;
  return AudioClip(std::move(data));
}

float AudioClip::sampleAt(std::size_t frame, int channel) const {
  // Catches silent clips only within their length; a frame past the end goes on to at(), which
  // throws.
  if (data_->pcm16.empty() && data_->pcmF32.empty() && frame < data_->frames) return 0.0f;
  // An out-of-range channel takes the nearest one, so asking a mono clip for channel 1 reads
  // channel 0.
  const std::size_t i = frame * static_cast<std::size_t>(data_->channels) +
                        static_cast<std::size_t>(std::clamp(channel, 0, data_->channels - 1));
  // Maps -32768 to exactly -1, and 32767 to just under 1.
  if (data_->format == SampleFormat::Int16) return data_->pcm16.at(i) / 32768.0f;
  return data_->pcmF32.at(i);
}

float AudioClip::peak() const {
  float best = 0.0f;
  for (std::int16_t s : data_->pcm16) best = std::max(best, std::abs(s / 32768.0f));
  // Float samples are not clamped, so the peak can exceed 1.
  for (float s : data_->pcmF32) best = std::max(best, std::abs(s));
  return best;
}

const void* AudioClip::bytes() const {
  if (data_->format == SampleFormat::Int16) return data_->pcm16.data();
  return data_->pcmF32.data();
}

std::size_t AudioClip::byteCount() const {
  return data_->pcm16.size() * sizeof(std::int16_t) + data_->pcmF32.size() * sizeof(float);
}

}  // namespace kb
