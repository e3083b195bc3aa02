/*
 * Forwards requests to whichever SoundsManager is registered with the engine, looked up afresh on
 * each call so that no pointer to it is kept between scenes. With none registered, a call does
 * nothing.
 */
#include "frontend/sound_cue.h"

#include "frontend/sounds_manager.h"
#include "platform/core/type_builder.h"

namespace kb {

void SoundCue::onStart() {
  if (playOnStart) Play();
}

void SoundCue::Play() {
  if (SoundsManager* sm = SoundsManager::instance(engine()).get()) sm->Play_Sound(cue);
}

// Ignores the cue field: 3 plays Store, and a number outside 0 to 9 plays nothing.
void SoundCue::PlayCue(int c) {
  if (SoundsManager* sm = SoundsManager::instance(engine()).get()) sm->Play_Sound(c);
}

void SoundsSettingsButton::Open() {
  if (SoundsManager* sm = SoundsManager::instance(engine()).get()) sm->SettingsPanel();
}

void SoundsSettingsButton::Close() {
  if (SoundsManager* sm = SoundsManager::instance(engine()).get()) sm->SettingsPanelOk();
}

KB_COMPONENT(SoundCue) {
  t.field("cue", &SoundCue::cue)
      .field("playOnStart", &SoundCue::playOnStart)
      .op("Play", &SoundCue::Play)
      .op("PlayCue", &SoundCue::PlayCue);
}
KB_COMPONENT(SoundsSettingsButton) {
  t.op("Open", &SoundsSettingsButton::Open).op("Close", &SoundsSettingsButton::Close);
}

}  // namespace kb
