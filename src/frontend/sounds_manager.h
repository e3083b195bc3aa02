// The sound controller: the player's effects and music volumes (sliders, saved settings and the
// mixer's exposed parameters) and the music and jingle sources switched by sound cue. It lives
// across scene loads; a copy brought by a later scene removes itself.
#pragma once
#include <memory>
#include <string>

#include "frontend/sounds_location.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/slider.h"

namespace kb {

class SoundsManager : public Component {
 public:
  static Ref<SoundsManager>& instance(Engine& engine);

  Ref<GameObject> Settings;  // the settings panel
  Ref<Slider> SoundsSlider;
  Ref<Slider> MusicSlider;
  // The mixer asset the scene routes through; the engine has one mixer, reached through its
  // AudioSystem, so the name is only a label.
  std::string Audio_Mixer;
  Ref<AudioSource> MainMenuSounds;
  Ref<AudioSource> MainMenuMusic;
  Ref<AudioSource> GamePlayMusic;
  Ref<AudioSource> LevelSelectionMusic;
  Ref<AudioSource> StoreMusic;
  Ref<AudioSource> ButtonSound;
  Ref<AudioSource> Pause_DS;
  Ref<AudioSource> LevelComplete_DS;
  Ref<AudioSource> LevelFail_DS;
  Ref<AudioSource> PickupSound;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void OnSceneLoaded();
  void SetSoundsLevel(float SoundsLevel);
  void SetMusicLevel(float MusicLevel);
  void Play_Sound(SoundsLocation Soundss);
  void Play_Sound(int Soundss) { Play_Sound(static_cast<SoundsLocation>(Soundss)); }
  void SettingsPanel();
  void SettingsPanelOk();

 private:
  class SceneWatch;
  std::shared_ptr<SceneWatch> sceneWatch_;
};

}  // namespace kb
