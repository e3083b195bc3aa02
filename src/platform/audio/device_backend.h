// The AudioSystem's backend over a real AudioDevice (SDL's output, or the headless device in tests
// and headless runs): clip names found in a SoundBank, the game's mixer groups ("Master" with
// "Music" and "SFX" under it, exposed as "Music" and "BG_Sound"), the listener volume as the
// master gain, and the device clock advanced once a frame.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine_system.h"

namespace kb {

class Engine;

class DeviceBackend : public AudioBackend, public EngineSystem {
 public:
  static constexpr const char* kMasterGroup = "Master";
  static constexpr const char* kMusicGroup = "Music";
  static constexpr const char* kSfxGroup = "SFX";
  static constexpr const char* kSoundParameter = "BG_Sound";  // the SFX group's volume, dB
  static constexpr const char* kMusicParameter = "Music";     // the Music group's volume, dB

  DeviceBackend(std::unique_ptr<AudioDevice> device, std::shared_ptr<const SoundBank> sounds);

  // Makes this the engine's sound output: a service (findService<DeviceBackend>()) with frame
  // hooks, and the AudioSystem's backend.
  static DeviceBackend& install(Engine& engine, std::shared_ptr<DeviceBackend> backend);

  AudioDevice& device() { return *device_; }
  const SoundBank& sounds() const { return *sounds_; }
  AudioMixer& mixer() { return device_->mixer(); }
  // The group a request plays through: its own output group when the mixer has it, else
  // "Music" for clips named music_*, else "SFX".
  std::string groupFor(const PlayedSound& sound) const;
  VoiceId voiceOf(int handle) const { return handle > 0 ? static_cast<VoiceId>(handle) : kNoVoice; }

  // AudioBackend
  int play(const PlayedSound& sound) override;
  void stop(int handle) override;
  void setVolume(int handle, float volume) override { device_->setGain(voiceOf(handle), volume); }
  void pause(int handle, bool paused) override;
  void setListenerVolume(float volume) override;
  // The exposed parameters ("BG_Sound", "Music") of the device's mixer.
  bool setMixerFloat(const std::string& parameter, float dB) override {
    return mixer().setFloat(parameter, dB);
  }
  bool getMixerFloat(const std::string& parameter, float& out) const override {
    return device_->mixer().getFloat(parameter, &out);
  }

  // EngineSystem: moves the device clock on by the frame's real length.
  void frameStart(Engine& engine) override;

 private:
  std::unique_ptr<AudioDevice> device_;
  std::shared_ptr<const SoundBank> sounds_;
};

}  // namespace kb
