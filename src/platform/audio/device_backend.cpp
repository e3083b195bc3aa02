/*
 * Adapts AudioSystem requests to an AudioDevice: the clip name is looked up in the bank, a mixer
 * group is chosen, and the device's voice id goes back as the int handle that voiceOf later turns
 * into an id again. The constructor sets up the groups and parameters, so they exist before the
 * first sound.
 */
#include "platform/audio/device_backend.h"

#include <limits>

#include "platform/core/engine.h"

namespace kb {

// The device must not be null, as its mixer is used at once. A null bank is replaced by a
// default-constructed one, so play needs no check.
DeviceBackend::DeviceBackend(std::unique_ptr<AudioDevice> device,
                             std::shared_ptr<const SoundBank> sounds)
    : device_(std::move(device)),
      sounds_(sounds ? std::move(sounds) : std::make_shared<const SoundBank>()) {
  AudioMixer& m = device_->mixer();
  // Master comes first because addGroup refuses an unknown parent; exposeParameter likewise needs
  // its group to exist.
  m.addGroup(kMasterGroup);
  m.addGroup(kMusicGroup, kMasterGroup);
  m.addGroup(kSfxGroup, kMasterGroup);
  m.exposeParameter(kSoundParameter, kSfxGroup);
  m.exposeParameter(kMusicParameter, kMusicGroup);
}

DeviceBackend& DeviceBackend::install(Engine& engine, std::shared_ptr<DeviceBackend> backend) {
  // Taken before the last pointer is moved away below.
  DeviceBackend& ref = *backend;
  engine.provide<DeviceBackend>(backend);
  engine.service<AudioSystem>().setBackend(std::move(backend));
  return ref;
}

std::string DeviceBackend::groupFor(const PlayedSound& sound) const {
  if (!sound.outputGroup.empty() && device_->mixer().hasGroup(sound.outputGroup))
    return sound.outputGroup;
  // rfind with position 0 tests only the start of the name: "music_menu" goes to Music,
  // "menu_music" to SFX.
  return sound.clip.rfind("music", 0) == 0 ? kMusicGroup : kSfxGroup;
}

int DeviceBackend::play(const PlayedSound& sound) {
  const AudioClip* clip = sounds_->find(sound.clip);
  if (!clip) return 0;
  const VoiceId id = device_->play(*clip, sound.volume, sound.loop, groupFor(sound));
  // Voice ids count up from 1 and are never reused; a game never starts 2^31 sounds.
  if (id == kNoVoice || id > static_cast<VoiceId>(std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(id);
}

void DeviceBackend::stop(int handle) {
  device_->stop(voiceOf(handle));
}

void DeviceBackend::pause(int handle, bool paused) {
  if (paused)
    device_->pause(voiceOf(handle));
  else
    device_->resume(voiceOf(handle));
}

void DeviceBackend::setListenerVolume(float volume) {
  device_->setMasterGain(volume);
}

void DeviceBackend::frameStart(Engine& engine) {
  // Unscaled time keeps the voice clock in step with real time when game time is slowed or
  // stopped.
  device_->advance(engine.time().unscaledDeltaTime);
}

}  // namespace kb
