// A piece of PCM sound held in memory: what the synthesiser makes and what devices play.
// Copies are cheap and share the samples, so a device can keep a clip alive while it sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kb {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
 public:
  static constexpr int kDefaultRate = 44100;

  // An empty clip: no name, no samples, length 0.
  AudioClip();

  // Samples are interleaved when channels == 2. A trailing partial frame is dropped.
  static AudioClip fromInt16(std::string name, int channels, std::vector<std::int16_t> samples,
                             int sampleRate = kDefaultRate);
  static AudioClip fromFloat(std::string name, int channels, std::vector<float> samples,
                             int sampleRate = kDefaultRate);
  // A clip of that length with no samples stored: every sample reads as 0, and there are no
  // bytes to hand to an audio library. For runs that keep time with sounds nobody hears.
  static AudioClip silent(std::string name, int channels, std::size_t frames,
                          int sampleRate = kDefaultRate);

  const std::string& name() const { return data_->name; }
  int channels() const { return data_->channels; }
  int sampleRate() const { return data_->rate; }
  SampleFormat format() const { return data_->format; }
  std::size_t frameCount() const { return data_->frames; }
  bool empty() const { return data_->frames == 0; }
  double lengthSeconds() const;

  // Exactly one of these is non-empty, matching format().
  std::span<const std::int16_t> int16Samples() const { return data_->pcm16; }
  std::span<const float> floatSamples() const { return data_->pcmF32; }

  // One sample scaled to -1..1 whatever the storage format.
  float sampleAt(std::size_t frame, int channel) const;
  // Largest absolute sample, scaled to -1..1.
  float peak() const;
  // Raw bytes of the sample storage, for handing to an audio library.
  const void* bytes() const;
  std::size_t byteCount() const;

 private:
  struct Data {
    std::string name;
    int channels = 1;
    int rate = kDefaultRate;
    SampleFormat format = SampleFormat::Int16;
    std::size_t frames = 0;
    std::vector<std::int16_t> pcm16;
    std::vector<float> pcmF32;
  };
  explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  // Both sample formats: checks the layout, drops a trailing partial frame, stores the samples.
  template <class Sample>
  static AudioClip make(std::string name, int channels, int sampleRate, SampleFormat format,
                        std::vector<Sample> samples, std::vector<Sample> Data::*store);

  std::shared_ptr<const Data> data_;
};

}  // namespace kb
