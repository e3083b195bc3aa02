// The real audio backend over SDL_mixer. When no sound device can be opened (no card, an
// unknown SDL_AUDIODRIVER) it says so once through the log callback and carries on silent,
// keeping the same voice bookkeeping so the game behaves as it would with sound.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
  struct Output {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> converted;  // only when the clip is not in the device format
    int channel = -1;
  };

  bool open(const SdlMixerOptions& options, std::string& error);
  bool prepare(const AudioClip& clip, Output& out);
  bool ownsChannel(const Output& out) const;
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
  std::map<VoiceId, Output> outputs_;
};

}  // namespace kb
