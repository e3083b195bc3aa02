/*
 * Passes a source's settings to the AudioSystem as PlayedSound requests and remembers the handle
 * of its main sound. Play, Pause, UnPause and Stop keep handle_, playing_ and paused_ in step, and
 * later calls rely on them. One-shots go out untracked. Enabling and disabling the component drive
 * the same methods.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

namespace {
PlayedSound request(AudioSource& s, const std::string& clip, bool oneShot) {
  PlayedSound p;
  p.clip = clip;
  p.source = Ref<GameObject>(&s.gameObject());
  // Muting sends the request with volume 0 instead of dropping it.
  p.volume = s.mute ? 0.0f : s.volume;
  p.oneShot = oneShot;
  p.loop = oneShot ? false : s.loop;
  p.outputGroup = s.outputGroup;
  return p;
}
}  // namespace

void AudioSource::Play() {
  auto& audio = engine().service<AudioSystem>();
  // The old sound must stop first, because its handle is overwritten next and could no longer be
  // used to stop it.
  if (playing_) audio.stop(handle_);
  handle_ = audio.play(request(*this, clip, false));
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  engine().service<AudioSystem>().stop(handle_);
  handle_ = 0;
  playing_ = paused_ = false;
}

// playing_ stays true during a pause, so setVolume still reaches the sound and onDisable still
// stops it.
void AudioSource::Pause() {
  if (!playing_) return;
  engine().service<AudioSystem>().pause(handle_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  engine().service<AudioSystem>().pause(handle_, false);
  paused_ = false;
}

void AudioSource::setVolume(float v) {
  volume = v;
  // Mute wins over the new volume, which is stored all the same for the next request.
  if (playing_) engine().service<AudioSystem>().setVolume(handle_, mute ? 0.0f : v);
}

void AudioSource::PlayOneShot(std::string oneShotClip) {
  // The returned handle is dropped, so Stop, Pause and setVolume on this source do not act on the
  // one-shot.
  engine().service<AudioSystem>().play(
      request(*this, oneShotClip.empty() ? clip : oneShotClip, true));
}

void AudioSource::onEnable() {
  if (playOnAwake) Play();  // like a real device: each time the source comes into play
}

void AudioSource::onDisable() {
  if (playing_) Stop();
}

KB_COMPONENT(AudioSource) {
  // A name the game has no sound for plays nothing: the validator (which gives the assets
  // folder) refuses it. The loader does not look, so tests may play clips of their own.
  t.field("clip", &AudioSource::clip,
          [](const std::string& clip, const LoadContext& ctx) -> std::string {
            if (std::string problem = fieldcheck::assetName()(clip); !problem.empty())
              return problem;
            // Without an asset root a well-formed name passes unchecked; with one, it must be
            // empty or a standard name.
            if (clip.empty() || ctx.assetRoot().empty() || SoundBank::isStandardName(clip))
              return {};
            return "names no sound the game has";
          })
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("outputGroup", &AudioSource::outputGroup)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("Pause", &AudioSource::Pause)
      .op("UnPause", &AudioSource::UnPause)
      .op("PlayOneShot", &AudioSource::PlayOneShot);
}

}  // namespace kb
