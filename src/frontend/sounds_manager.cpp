/*
 * Applies the saved volumes and switches the audio sources by cue. Creation settles which
 * controller is registered and carries it across scenes; the first frame then, for that one alone,
 * hooks scene loads and sends the stored volumes through the sliders to the mixer. After that, a
 * volume change goes to the mixer and the settings store, and a cue becomes play, stop and pause
 * calls on the sources. Sources, sliders and the panel may each be unassigned.
 */
#include "frontend/sounds_manager.h"

#include <initializer_list>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

Ref<SoundsManager>& SoundsManager::instance(Engine& engine) {
  return engine.instance<SoundsManager>();
}

// Hears every scene load for the controller while it is registered with the engine.
class SoundsManager::SceneWatch : public EngineSystem {
 public:
  // Holds a Ref that is tested at every scene change, so a notice with no controller behind it is
  // dropped.
  explicit SceneWatch(Ref<SoundsManager> owner) : owner_(std::move(owner)) {}
  void sceneChanged(Engine&) override {
    if (SoundsManager* m = owner_.get()) m->OnSceneLoaded();
  }

 private:
  Ref<SoundsManager> owner_;
};

namespace {

using Sources = std::initializer_list<const Ref<AudioSource>*>;

// The lists hold pointers to the controller's Ref members, so no Ref is copied; they are used only
// during the call. Unassigned sources are skipped.
void playAll(Sources sources) {
  for (auto* s : sources)
    if (AudioSource* a = s->get()) a->Play();
}
void stopAll(Sources sources) {
  for (auto* s : sources)
    if (AudioSource* a = s->get()) a->Stop();
}
void pauseAll(Sources sources) {
  for (auto* s : sources)
    if (AudioSource* a = s->get()) a->Pause();
}

}  // namespace

void SoundsManager::onCreate() {
  // Comes before the duplicate check, so a copy is marked as well; that is why the copy has to be
  // destroyed explicitly below.
  engine().dontDestroyOnLoad(gameObject());
  Ref<SoundsManager>& first = instance(engine());
  if (first && first.get() != this) {
    engine().destroy(gameObject());
    return;
  }
  first = Ref<SoundsManager>(this);
}

void SoundsManager::onStart() {
  // A duplicate removed at creation may still see its first frame before it is gone.
  if (instance(engine()).get() != this) return;
  // Created after the identity check, so a duplicate has no watcher and its onDestroy has nothing
  // to unhook.
  sceneWatch_ = std::make_shared<SceneWatch>(Ref<SoundsManager>(this));
  // The engine gets a bare pointer; sceneWatch_ owns the object and must outlive the registration.
  engine().addSystem(sceneWatch_.get());

  // Putting a value on a slider bound to its set operation passes it on to the mixer and the
  // store at once; the mixer is set here as well for sliders whose value did not change.
  kb::Settings& store = settingsOf(engine());
  if (Slider* s = SoundsSlider.get()) s->setValue(store.getFloat(keys::GSound));
  if (Slider* m = MusicSlider.get()) m->setValue(store.getFloat(keys::GMusic));
  // The mixer is given the slider's value, not the stored number, so it matches whatever the
  // slider made of that number.
  auto& audio = engine().service<AudioSystem>();
  if (Slider* s = SoundsSlider.get()) audio.setMixerFloat("BG_Sound", s->value());
  if (Slider* m = MusicSlider.get()) audio.setMixerFloat("Music", m->value());
}

// Unhook first, then release: the other way round would leave the engine holding a pointer to a
// deleted watcher.
void SoundsManager::onDestroy() {
  if (sceneWatch_) engine().removeSystem(sceneWatch_.get());
  sceneWatch_.reset();
}

// Just logs the scene's name; a scene change by itself switches no sound, which is left to the
// cues.
void SoundsManager::OnSceneLoaded() {
  log().debug("Start Function   " + engine().activeSceneName());
}

// The mixer takes the argument, while the store takes the slider's own value, the one onStart
// reads back. With no slider the level changes but is not saved.
void SoundsManager::SetSoundsLevel(float SoundsLevel) {
  engine().service<AudioSystem>().setMixerFloat("BG_Sound", SoundsLevel);
  if (Slider* s = SoundsSlider.get()) settingsOf(engine()).setFloat(keys::GSound, s->value());
}

// Works as SetSoundsLevel does, on its own mixer parameter and key, so neither volume disturbs the
// other.
void SoundsManager::SetMusicLevel(float MusicLevel) {
  engine().service<AudioSystem>().setMixerFloat("Music", MusicLevel);
  if (Slider* m = MusicSlider.get()) settingsOf(engine()).setFloat(keys::GMusic, m->value());
}

// Cues 0 to 3 change the background sound, 4 to 6 play a jingle over paused gameplay music, and
// the rest are effects or the return from pause. A number outside 0 to 9 can arrive through the
// int overload; it matches no case and changes nothing.
void SoundsManager::Play_Sound(SoundsLocation Soundss) {
  switch (Soundss) {
    // In this case and the next three, the play and stop lists together name the same five
    // background sources. A new background source has to be added to all four, or it would play on
    // under the others.
    case SoundsLocation::MainMenu:
      playAll({&MainMenuMusic, &MainMenuSounds});
      stopAll({&LevelSelectionMusic, &GamePlayMusic, &StoreMusic});
      break;
    case SoundsLocation::GamePlayMusic:
      playAll({&GamePlayMusic});
      stopAll({&LevelSelectionMusic, &MainMenuMusic, &MainMenuSounds, &StoreMusic});
      break;
    case SoundsLocation::LevelSelection:
      playAll({&LevelSelectionMusic});
      stopAll({&MainMenuMusic, &MainMenuSounds, &GamePlayMusic, &StoreMusic});
      break;
    case SoundsLocation::Store:
      playAll({&StoreMusic});
      stopAll({&LevelSelectionMusic, &MainMenuMusic, &MainMenuSounds, &GamePlayMusic});
      break;
    case SoundsLocation::Pause:
      playAll({&Pause_DS});
      // Paused rather than stopped, as the Resume cue calls Play on this same source later.
      pauseAll({&GamePlayMusic});
      break;
    case SoundsLocation::LevelComplete:
      playAll({&LevelComplete_DS});
      pauseAll({&GamePlayMusic});
      break;
    case SoundsLocation::LevelFail:
      playAll({&LevelFail_DS});
      pauseAll({&GamePlayMusic});
      break;
    case SoundsLocation::pickup:
      // A pick-up is a short effect over the music, not a jingle: pausing the music here left the
      // rest of the level silent, since only leaving the pause brings it back.
      playAll({&PickupSound});
      break;
    case SoundsLocation::ButtonSound:
      // Touches no other source, so a click sounds over whatever is playing.
      playAll({&ButtonSound});
      break;
    case SoundsLocation::Resume:
      // The one cue that stops first: the pause jingle ends before the music comes back.
      stopAll({&Pause_DS});
      playAll({&GamePlayMusic});
      break;
  }
}

void SoundsManager::SettingsPanel() {
  if (GameObject* panel = Settings.get()) panel->setActive(true);
}

// Has nothing to save: the volumes are stored as they are set, in SetSoundsLevel and
// SetMusicLevel.
void SoundsManager::SettingsPanelOk() {
  if (GameObject* panel = Settings.get()) panel->setActive(false);
}

// Names and numbers must stay in step with the SoundsLocation enum; a change on one side alone
// would make a name stand for a different cue.
KB_ENUM(SoundsLocation, {{"MainMenu", 0},
                         {"GamePlayMusic", 1},
                         {"LevelSelection", 2},
                         {"Store", 3},
                         {"Pause", 4},
                         {"LevelComplete", 5},
                         {"LevelFail", 6},
                         {"pickup", 7},
                         {"ButtonSound", 8},
                         {"Resume", 9}});

// Play_Sound has two overloads, so its entry needs the cast to choose the int one; the bare name
// would be ambiguous.
KB_COMPONENT(SoundsManager) {
  t.field("Settings", &SoundsManager::Settings)
      .field("SoundsSlider", &SoundsManager::SoundsSlider)
      .field("MusicSlider", &SoundsManager::MusicSlider)
      .field("Audio_Mixer", &SoundsManager::Audio_Mixer)
      .field("MainMenuSounds", &SoundsManager::MainMenuSounds)
      .field("MainMenuMusic", &SoundsManager::MainMenuMusic)
      .field("GamePlayMusic", &SoundsManager::GamePlayMusic)
      .field("LevelSelectionMusic", &SoundsManager::LevelSelectionMusic)
      .field("StoreMusic", &SoundsManager::StoreMusic)
      .field("ButtonSound", &SoundsManager::ButtonSound)
      .field("Pause_DS", &SoundsManager::Pause_DS)
      .field("LevelComplete_DS", &SoundsManager::LevelComplete_DS)
      .field("LevelFail_DS", &SoundsManager::LevelFail_DS)
      .field("PickupSound", &SoundsManager::PickupSound)
      .op("OnSceneLoaded", &SoundsManager::OnSceneLoaded)
      .op("SetSoundsLevel", &SoundsManager::SetSoundsLevel)
      .op("SetMusicLevel", &SoundsManager::SetMusicLevel)
      .op("Play_Sound", static_cast<void (SoundsManager::*)(int)>(&SoundsManager::Play_Sound))
      .op("SettingsPanel", &SoundsManager::SettingsPanel)
      .op("SettingsPanelOk", &SoundsManager::SettingsPanelOk);
}

}  // namespace kb
