// A sound emitter on a scene object: its clip and settings, and play/stop/pause requests that
// go to the engine's AudioSystem.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  std::string outputGroup;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever this source plays; empty: this source's own clip.
  void PlayOneShot(std::string oneShotClip = "");
  // Changes the volume, also of the sound playing now.
  void setVolume(float v);
  // Headless there is no playback clock: a started, non-looping sound counts as playing until
  // stopped. A real backend refines this later.
  bool isPlaying() const { return playing_ && !paused_; }

  void onEnable() override;
  void onDisable() override;

 private:
  int handle_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace kb
