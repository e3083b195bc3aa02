/*
 * Stands between the game and a replaceable backend: play stamps a request with game time and
 * source name, logs it in a bounded history and passes it on, while stop, pause and volume calls
 * are forwarded by handle. Handle 0 means nothing was started and is filtered out here. The
 * listener volume and the covered flag are kept on this side and combined into one value, so a new
 * backend can be brought up to date.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"

namespace kb {

bool AudioBackend::setMixerFloat(const std::string& parameter, float dB) {
  // NaN is refused first, since std::clamp would store it unchanged.
  if (parameter.empty() || std::isnan(dB)) return false;
  mixerFloats_[parameter] = std::clamp(dB, AudioMixer::kMinDb, AudioMixer::kMaxDb);
  return true;
}

bool AudioBackend::getMixerFloat(const std::string& parameter, float& out) const {
  auto it = mixerFloats_.find(parameter);
  if (it == mixerFloats_.end()) return false;
  out = it->second;
  return true;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_shared<AudioBackend>()) {}

int AudioSystem::play(PlayedSound sound) {
  sound.time = engine_.time().time;
  if (GameObject* o = sound.source.get()) sound.sourceName = o->name;
  // Room for the whole history at the first sound, so later ones allocate nothing for it.
  if (played_.capacity() < kPlayedHistory) played_.reserve(kPlayedHistory);
  // At 1024 entries the oldest 512 are erased. Dropping half at once means the remaining entries
  // are shifted once per 512 sounds instead of at every sound.
  if (played_.size() >= kPlayedHistory)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kPlayedHistory / 2));
  played_.push_back(std::move(sound));
  // The argument has been moved from, so the backend reads the stored entry. That reference holds
  // only for the call: a later play may shift or erase the entry.
  return backend_->play(played_.back());
}

void AudioSystem::stop(int handle) {
  if (handle) backend_->stop(handle);
}

void AudioSystem::pause(int handle, bool paused) {
  if (handle) backend_->pause(handle, paused);
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // While covered, the backend hears 0 but the wanted volume is still stored: a change to 0.5
  // takes effect at setCovered(false).
  backend_->setListenerVolume(covered_ ? 0.0f : listenerVolume_);
}

void AudioSystem::setCovered(bool covered) {
  covered_ = covered;
  backend_->setListenerVolume(covered_ ? 0.0f : listenerVolume_);
}

bool AudioSystem::setMixerFloat(const std::string& parameter, float dB) {
  return backend_->setMixerFloat(parameter, dB);
}

bool AudioSystem::getMixerFloat(const std::string& parameter, float& out) const {
  return backend_->getMixerFloat(parameter, out);
}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
  // Null brings back the default backend, so backend_ is never left empty. The listener volume is
  // passed on; mixer parameters stay with the backend that received them.
  backend_ = backend ? std::move(backend) : std::make_shared<AudioBackend>();
  backend_->setListenerVolume(covered_ ? 0.0f : listenerVolume_);
}

// Counts what the history still holds, so the result can fall when the oldest half is erased.
int AudioSystem::countPlayed(const std::string& clip) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](auto& p) { return p.clip == clip; }));
}

int AudioSystem::countPlayedBy(const GameObject* source) const {
  return static_cast<int>(
      std::count_if(played_.begin(), played_.end(), [&](auto& p) { return p.source.get() == source; }));
}

void AudioSystem::setVolume(int handle, float volume) {
  if (backend_ && handle) backend_->setVolume(handle, volume);
}

}  // namespace kb
