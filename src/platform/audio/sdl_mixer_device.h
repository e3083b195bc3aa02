// The real audio backend over SDL_mixer. When no sound device can be opened (no card, an
// unknown SDL_AUDIODRIVER) it says so once through the log callback and carries on silent,
// keeping the same voice bookkeeping so the game behaves as it would with sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace kb {

using AudioLog = std::function<void(std::string_view line)>;

struct SdlMixerOptions {
  int frequency = 44100;
  int chunkSize = 1024;  // frames per callback: latency against underrun safety
  int channels = 32;     // voices that can sound at once; more still play, silently
};

class SdlMixerDevice final : public AudioDevice {
 public:
  explicit SdlMixerDevice(AudioLog log, SdlMixerOptions options = {});
  ~SdlMixerDevice() override;

  // True when a device is open and voices really sound.
  bool isOpen() const { return open_; }

 private:
  // A voice that sounds on a mixer channel. The pool holds one per channel, made when the
  // device opens; its chunk is our own (SDL_mixer does not free it), pointing at the clip's
  // samples or at their conversion.
  struct Output {
    VoiceId id = kNoVoice;  // kNoVoice: free
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
  };
  // A clip not in the device's format, converted once and kept while clips of the game use it.
  struct Converted {
    AudioClip clip;  // keeps the samples the key points at alive
    std::vector<std::uint8_t> bytes;
  };

  bool open(const SdlMixerOptions& options, std::string& error);
  // Points the output's chunk at the clip's samples in the device format.
  bool prepare(const AudioClip& clip, Output& out);
  const Converted* converted(const AudioClip& clip, int built, const void* cvt);
  bool ownsChannel(const Output& out) const;
  Output* find(VoiceId id);
  const Output* find(VoiceId id) const;
  void release(VoiceId id);

  void startVoice(VoiceId id, const Voice& voice, float effectiveGain) override;
  void stopVoice(VoiceId id, const Voice& voice) override;
  void pauseVoice(VoiceId id, const Voice& voice) override;
  void resumeVoice(VoiceId id, const Voice& voice) override;
  void applyGain(VoiceId id, const Voice& voice, float effectiveGain) override;
  bool outputSounding(VoiceId id) const override;

  bool open_ = false;
  int frequency_ = 0;
  std::uint16_t format_ = 0;
  int deviceChannels_ = 0;
  std::vector<Output> outputs_;    // one per channel
  std::vector<Mix_Chunk> chunks_;  // the outputs' chunks
  static constexpr std::size_t kMaxConverted = 64;
  std::vector<Converted> converted_;  // never grown past kMaxConverted: pointers stay valid
};

}  // namespace kb
