// The engine's sound service: what was played, by which source and when, and the global listener
// volume. A backend (the real device and mixer) plugs in behind AudioBackend; the default records.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace kb {

class Engine;
class GameObject;

struct PlayedSound {
  std::string clip;
  Ref<GameObject> source;
  std::string sourceName;  // kept for reports after the source is gone
  double time = 0.0;       // game time of the request
  float volume = 1.0f;
  bool oneShot = false;
  bool loop = false;
  std::string outputGroup;
};

// What a real sound device implements; every call comes on the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Returns a handle for stop/pause, or 0 when nothing was started.
  virtual int play(const PlayedSound&) { return 0; }
  virtual void stop(int /*handle*/) {}
  // A playing sound's own volume, changed while it plays (an engine's hum rising with the revs).
  virtual void setVolume(int /*handle*/, float /*volume*/) {}
  virtual void pause(int /*handle*/, bool /*paused*/) {}
  virtual void setListenerVolume(float) {}
  // The mixer's exposed float parameters, in decibels (AudioMixer::kMinDb..kMaxDb). The default
  // keeps them in a map, so headless runs and tests read back what the game set; a real device
  // forwards them to its mixer and returns false for a parameter its mixer does not expose.
  virtual bool setMixerFloat(const std::string& parameter, float dB);
  virtual bool getMixerFloat(const std::string& parameter, float& out) const;

 private:
  std::map<std::string, float> mixerFloats_;
};

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);

  int play(PlayedSound sound);
  void stop(int handle);
  void setVolume(int handle, float volume);
  void pause(int handle, bool paused);

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);
  // Silences everything while the game is covered (a full-screen advertisement), without
  // touching the listener volume the game set; uncovering restores it.
  void setCovered(bool covered);
  bool covered() const { return covered_; }

  // Exposed mixer parameters ("BG_Sound", "Music", ...), handed to the backend. False when the
  // backend refuses the name (or, reading, has never been given it).
  bool setMixerFloat(const std::string& parameter, float dB);
  bool getMixerFloat(const std::string& parameter, float& out) const;

  void setBackend(std::shared_ptr<AudioBackend> backend);

  // The sounds played, oldest first: the latest ones only, so that a long session does not
  // keep every sound it ever played (the oldest half goes once kPlayedHistory are kept).
  static constexpr std::size_t kPlayedHistory = 1024;
  const std::vector<PlayedSound>& played() const { return played_; }
  int countPlayed(const std::string& clip) const;
  int countPlayedBy(const GameObject* source) const;
  void clearPlayed() { played_.clear(); }

 private:
  Engine& engine_;
  std::shared_ptr<AudioBackend> backend_;
  std::vector<PlayedSound> played_;
  float listenerVolume_ = 1.0f;
  bool covered_ = false;
};

}  // namespace kb
