#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/voice_mixer.h"

namespace kb {

SdlAudioDevice::SdlAudioDevice(AudioLog log, SdlAudioOptions options) {
  std::string error;
  if (!open(options, error) && log) log("audio: no sound device (" + error + "), running silent");
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress: the mixer outlives it
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open(const SdlAudioOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Stereo float at our rate, no changes allowed: SDL converts to whatever the hardware takes,
  // so the mixer's format is fixed.
  SDL_AudioSpec want{};
  want.freq = std::max(options.frequency, 8000);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  // Sized before the callback can run.
  mixer_ = std::make_unique<VoiceMixer>(options.voices, want.freq);
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  // SDL's stream is float-aligned for a float format.
  device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
  const std::size_t rest = static_cast<std::size_t>(bytes) - frames * 2 * sizeof(float);
  if (rest) std::memset(stream + frames * 2 * sizeof(float), 0, rest);
}

void SdlAudioDevice::startVoice(VoiceId id, const Voice& voice, float effectiveGain) {
  // Every voice busy (or a clip with no samples): the voice lives on in the bookkeeping only.
  if (mixer_) mixer_->start(id, voice.clip, effectiveGain, voice.loop);
}

void SdlAudioDevice::stopVoice(VoiceId id, const Voice&) {
  if (mixer_) mixer_->stop(id);
}

void SdlAudioDevice::pauseVoice(VoiceId id, const Voice&) {
  if (mixer_) mixer_->pause(id);
}

void SdlAudioDevice::resumeVoice(VoiceId id, const Voice&) {
  if (mixer_) mixer_->resume(id);
}

void SdlAudioDevice::applyGain(VoiceId id, const Voice&, float effectiveGain) {
  if (mixer_) mixer_->setGain(id, effectiveGain);
}

bool SdlAudioDevice::outputSounding(VoiceId id) const {
  // Silent, or a voice that found no free slot: the clock decides.
  if (!mixer_ || !mixer_->holds(id)) return true;
  return mixer_->sounding(id);
}

}  // namespace kb
