/*
 * Answers the device's voice hooks with bookkeeping instead of sound. Starts, stops, pauses,
 * resumes and natural ends go through record into a bounded event list, while outputGains_ holds
 * the gain last handed over for each live voice. With keepEvents_ off, neither gains nor events
 * are added.
 */
#include "platform/audio/headless_audio_device.h"

#include <algorithm>

namespace kb {

// Sees only events still in the history; an empty clip name matches every clip.
std::size_t HeadlessAudioDevice::count(AudioEventKind kind, std::string_view clip) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const auto& e) {
    return e.kind == kind && (clip.empty() || e.clip == clip);
  }));
}

float HeadlessAudioDevice::outputGain(VoiceId id) const {
  auto it = outputGains_.find(id);
  return it == outputGains_.end() ? 0.0f : it->second;
}

void HeadlessAudioDevice::startVoice(VoiceId id, const Voice& voice, float effectiveGain) {
  if (keepEvents_) outputGains_[id] = effectiveGain;
  record(AudioEventKind::Play, id, voice, effectiveGain);
}

void HeadlessAudioDevice::stopVoice(VoiceId id, const Voice& voice) {
  // Erased even when events are not kept, so an entry stored before keepEvents(false) does not
  // linger.
  outputGains_.erase(id);
  record(AudioEventKind::Stop, id, voice, effectiveGainOf(voice));
}

void HeadlessAudioDevice::endVoice(VoiceId id, const Voice& voice) {
  outputGains_.erase(id);
  record(AudioEventKind::End, id, voice, effectiveGainOf(voice));
}

// Gain changes make no event; they show only through outputGain.
void HeadlessAudioDevice::applyGain(VoiceId id, const Voice&, float effectiveGain) {
  if (keepEvents_) outputGains_[id] = effectiveGain;
}

void HeadlessAudioDevice::pauseVoice(VoiceId id, const Voice& voice) {
  record(AudioEventKind::Pause, id, voice, effectiveGainOf(voice));
}

void HeadlessAudioDevice::resumeVoice(VoiceId id, const Voice& voice) {
  record(AudioEventKind::Resume, id, voice, effectiveGainOf(voice));
}

void HeadlessAudioDevice::record(AudioEventKind kind, VoiceId id, const Voice& voice,
                                 float effectiveGain) {
  if (!keepEvents_) {
    // Numbering goes on while events are dropped, so a gap in the sequence tells how many were not
    // kept.
    ++nextSequence_;
    return;
  }
  // At 8192 events the oldest 4096 go, before the new one is added.
  if (events_.size() >= kEventHistory)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kEventHistory / 2));
  events_.push_back(AudioEvent{nextSequence_++, kind, id, voice.clip.name(), voice.group,
                               voice.gain, effectiveGain, voice.loop});
}

}  // namespace kb
