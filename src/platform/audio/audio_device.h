// The sound output the game talks to: voices that play clips, a master (listener) gain and the
// mixer whose group volumes scale them. Backends supply the actual output; the bookkeeping —
// which voice plays, its gains, when a one-shot has run out — lives here so they all agree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace kb {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
 public:
  AudioDevice();
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts a voice; gain is clamped to 0..1. `group` names a mixer group (empty or unknown:
  // straight to the master). Returns kNoVoice for an empty clip. Ids are never reused.
  VoiceId play(const AudioClip& clip, float gain, bool loop, std::string_view group = {});
  // These do nothing for an unknown or finished voice.
  void stop(VoiceId id);
  void pause(VoiceId id);
  void resume(VoiceId id);
  void setGain(VoiceId id, float gain);
  void stopAll();

  // Started, not stopped, not paused and not yet run out.
  bool isPlaying(VoiceId id) const;
  bool isPaused(VoiceId id) const;
  // Voice gain x group gain x master gain; 0 for an unknown voice.
  float effectiveGain(VoiceId id) const;
  // Seconds into the clip (wrapping for loops); 0 for an unknown voice.
  double position(VoiceId id) const;
  std::size_t voiceCount() const { return voices_.size(); }

  // The global listener volume, clamped to 0..1, applied to every voice at once.
  void setMasterGain(float gain);
  float masterGain() const { return masterGain_; }

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }

  // Called by the engine once a frame with unscaled seconds: moves unpaused voices on and
  // ends one-shots that have reached the end of their clip.
  void advance(double seconds);

 protected:
  struct Voice {
    AudioClip clip;
    std::string group;
    int groupIndex = -1;
    float gain = 1.0f;
    bool loop = false;
    bool paused = false;
    double position = 0.0;
  };

  float effectiveGainOf(const Voice& voice) const;

 private:
  // Backend hooks, called only for live voices and after the bookkeeping has changed.
  virtual void startVoice(VoiceId id, const Voice& voice, float effectiveGain) = 0;
  virtual void stopVoice(VoiceId id, const Voice& voice) = 0;
  // A one-shot that ran out on its own; by default the same as a stop.
  virtual void endVoice(VoiceId id, const Voice& voice) { stopVoice(id, voice); }
  virtual void pauseVoice(VoiceId id, const Voice& voice) = 0;
  virtual void resumeVoice(VoiceId id, const Voice& voice) = 0;
  virtual void applyGain(VoiceId id, const Voice& voice, float effectiveGain) = 0;
  // Whether the output still sounds a voice; a real device may finish before the clock does.
  virtual bool outputSounding(VoiceId) const { return true; }

  void refreshGains();
  using VoiceList = std::vector<std::pair<VoiceId, Voice>>;
  VoiceList::iterator findVoice(VoiceId id);
  VoiceList::const_iterator findVoice(VoiceId id) const;

  AudioMixer mixer_;
  // By id, which only grows: a flat list that keeps its space, so sounds that start and end
  // every few frames allocate nothing once it has grown.
  VoiceList voices_;
  std::vector<VoiceId> ended_;
  VoiceId nextId_ = 1;
  float masterGain_ = 1.0f;
};

}  // namespace kb
