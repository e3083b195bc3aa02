// The audio backend for tests and headless runs: plays into nothing, keeps the same voice
// clock as a real device, and records every play, stop, pause, resume and natural end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

namespace kb {

enum class AudioEventKind { Play, Stop, Pause, Resume, End };

struct AudioEvent {
  std::uint64_t sequence = 0;  // 1, 2, 3... across the device's life, also after clearEvents()
  AudioEventKind kind = AudioEventKind::Play;
  VoiceId voice = kNoVoice;
  std::string clip;
  std::string group;
  float gain = 0.0f;           // the voice's own gain
  float effectiveGain = 0.0f;  // with group and master gain, at the time of the event
  bool loop = false;
};

class HeadlessAudioDevice final : public AudioDevice {
 public:
  // The latest events, oldest first; the oldest half goes once kEventHistory are kept, so a
  // long headless run does not grow without end.
  static constexpr std::size_t kEventHistory = 8192;
  const std::vector<AudioEvent>& events() const { return events_; }
  // Events of one kind, optionally only for the clip of that name.
  std::size_t count(AudioEventKind kind, std::string_view clip = {}) const;
  void clearEvents() { events_.clear(); }
  // Whether events are kept (they are unless turned off).
  void keepEvents(bool keep) { keepEvents_ = keep; }

  // The gain the output was last told to use for a voice (what a real backend would hear);
  // 0 for an unknown voice, or when events are not kept. Equal to effectiveGain() unless an
  // update was missed.
  float outputGain(VoiceId id) const;

 private:
  void startVoice(VoiceId id, const Voice& voice, float effectiveGain) override;
  void stopVoice(VoiceId id, const Voice& voice) override;
  void endVoice(VoiceId id, const Voice& voice) override;
  void pauseVoice(VoiceId id, const Voice& voice) override;
  void resumeVoice(VoiceId id, const Voice& voice) override;
  void applyGain(VoiceId id, const Voice&, float effectiveGain) override;

  void record(AudioEventKind kind, VoiceId id, const Voice& voice, float effectiveGain);

  std::vector<AudioEvent> events_;
  bool keepEvents_ = true;
  std::map<VoiceId, float> outputGains_;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace kb
