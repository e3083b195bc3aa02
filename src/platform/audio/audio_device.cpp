/*
 * Keeps the list of voices and tells the backend about each change through virtual hooks. A voice
 * enters in play(), and leaves through stop() or when advance() finds it has run out; both remove
 * it from the list before calling the hook. Gains are recomputed for every voice when the master
 * gain changes or the mixer reports a change.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kb {

namespace {

float clampGain(float gain) {
  // clamp would pass NaN through, since its comparisons with NaN are false.
  return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

}  // namespace

AudioDevice::AudioDevice() {
  // The handler holds `this`, which stays valid because the device can be neither copied nor
  // moved.
  mixer_.setChangeHandler([this] { refreshGains(); });
}

VoiceId AudioDevice::play(const AudioClip& clip, float gain, bool loop, std::string_view group) {
  if (clip.empty()) return kNoVoice;
  const VoiceId id = nextId_++;
  // The group name is looked up once, here; -1 marks an empty or unknown group.
  Voice voice{
      clip, std::string(group), mixer_.findGroup(group).value_or(-1), clampGain(gain), loop, false,
      0.0};
  // Ids only grow, so adding at the back keeps the list sorted for the binary search in
  // findVoice().
  voices_.emplace_back(id, std::move(voice));
  const Voice& stored = voices_.back().second;
  startVoice(id, stored, effectiveGainOf(stored));
  return id;
}

void AudioDevice::stop(VoiceId id) {
  auto it = findVoice(id);
  if (it == voices_.end()) return;
  // Moved out before the erase, so the hook still has the voice and its clip although the list no
  // longer does.
  Voice voice = std::move(it->second);
  voices_.erase(it);
  stopVoice(id, voice);
}

void AudioDevice::pause(VoiceId id) {
  auto it = findVoice(id);
  // A second pause returns here, so the backend hears of each change once.
  if (it == voices_.end() || it->second.paused) return;
  it->second.paused = true;
  pauseVoice(id, it->second);
}

void AudioDevice::resume(VoiceId id) {
  auto it = findVoice(id);
  if (it == voices_.end() || !it->second.paused) return;
  it->second.paused = false;
  resumeVoice(id, it->second);
}

void AudioDevice::setGain(VoiceId id, float gain) {
  auto it = findVoice(id);
  if (it == voices_.end()) return;
  it->second.gain = clampGain(gain);
  applyGain(id, it->second, effectiveGainOf(it->second));
}

// Takes the first voice afresh each time, because stop() erases from the list.
void AudioDevice::stopAll() {
  while (!voices_.empty()) stop(voices_.begin()->first);
}

bool AudioDevice::isPlaying(VoiceId id) const {
  auto it = findVoice(id);
  return it != voices_.end() && !it->second.paused && outputSounding(id);
}

bool AudioDevice::isPaused(VoiceId id) const {
  auto it = findVoice(id);
  return it != voices_.end() && it->second.paused;
}

float AudioDevice::effectiveGain(VoiceId id) const {
  auto it = findVoice(id);
  return it == voices_.end() ? 0.0f : effectiveGainOf(it->second);
}

double AudioDevice::position(VoiceId id) const {
  auto it = findVoice(id);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void AudioDevice::setMasterGain(float gain) {
  masterGain_ = clampGain(gain);
  refreshGains();
}

void AudioDevice::advance(double seconds) {
  // Negative, infinite and NaN steps count as 0, so time never runs backwards.
  const double dt = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
  ended_.clear();
  for (auto& [id, voice] : voices_) {
    if (voice.paused) continue;
    const double length = voice.clip.lengthSeconds();
    voice.position += dt;
    if (voice.loop) {
      // With a 2 second clip, 1.9 plus a step of 0.3 wraps to 0.2. The length is above 0 because
      // play() refuses empty clips.
      voice.position = std::fmod(voice.position, length);
    } else if (voice.position >= length || !outputSounding(id)) {
      // Only noted here: erasing now would break the loop, and an end hook may itself stop or
      // start voices.
      ended_.push_back(id);
    }
  }
  for (VoiceId id : ended_) {
    auto it = findVoice(id);
    if (it == voices_.end()) continue;  // an earlier end stopped it
    Voice voice = std::move(it->second);
    voices_.erase(it);
    endVoice(id, voice);
  }
}

AudioDevice::VoiceList::iterator AudioDevice::findVoice(VoiceId id) {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                             [](const auto& v, VoiceId want) { return v.first < want; });
  return it != voices_.end() && it->first == id ? it : voices_.end();
}

AudioDevice::VoiceList::const_iterator AudioDevice::findVoice(VoiceId id) const {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                             [](const auto& v, VoiceId want) { return v.first < want; });
  return it != voices_.end() && it->first == id ? it : voices_.end();
}

float AudioDevice::effectiveGainOf(const Voice& voice) const {
  // The factors multiply: a voice at 0.5 in a group at 0.5 under a master of 0.8 sounds at 0.2.
  return voice.gain * mixer_.groupGain(voice.groupIndex) * masterGain_;
}

void AudioDevice::refreshGains() {
  for (const auto& [id, voice] : voices_) applyGain(id, voice, effectiveGainOf(voice));
}

}  // namespace kb
