// The real audio backend: SDL's audio output, fed by the game's own VoiceMixer from SDL's
// audio callback (in the browser, SDL's Web Audio output). When no sound device can be opened
// (no card, an unknown SDL_AUDIODRIVER) it says so once through the log callback and carries
// on silent, keeping the same voice bookkeeping so the game behaves as it would with sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_device.h"

namespace kb {

class VoiceMixer;

using AudioLog = std::function<void(std::string_view line)>;

struct SdlAudioOptions {
  int frequency = 44100;
  int bufferFrames = 1024;  // frames per callback: latency against underrun safety
  int voices = 32;          // voices that can sound at once; more still play, silently
};

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(AudioLog log, SdlAudioOptions options = {});
  ~SdlAudioDevice() override;

  // True when a device is open and voices really sound.
  bool isOpen() const { return device_ != 0; }

 private:
  bool open(const SdlAudioOptions& options, std::string& error);
  static void callback(void* self, std::uint8_t* stream, int bytes);

  void startVoice(VoiceId id, const Voice& voice, float effectiveGain) override;
  void stopVoice(VoiceId id, const Voice& voice) override;
  void pauseVoice(VoiceId id, const Voice& voice) override;
  void resumeVoice(VoiceId id, const Voice& voice) override;
  void applyGain(VoiceId id, const Voice& voice, float effectiveGain) override;
  bool outputSounding(VoiceId id) const override;

  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when silent
  std::unique_ptr<VoiceMixer> mixer_;
};

}  // namespace kb
