/*
 * Plays voices through SDL_mixer, giving each started voice its own chunk and channel, kept in
 * outputs_ under the voice id. The voice's volume is set on its chunk, and the channel stays at
 * full. SDL_mixer hands finished channels to new sounds, so ownership is checked before a channel
 * is halted, paused, resumed or queried. When the device did not open or no channel was free,
 * nothing is stored and later calls for that voice find nothing to do.
 */
#include "platform/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <string>

namespace kb {

namespace {

int toMixVolume(float gain) {
  // MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64 and gains below about 0.004 round to 0.
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerDevice::SdlMixerDevice(AudioLog log, SdlMixerOptions options) {
  std::string error;
  open_ = open(options, error);
  if (!open_ && log) log("audio: no sound device (" + error + "), running silent");
}

SdlMixerDevice::~SdlMixerDevice() {
  if (!open_) return;
  // Channels are halted first because they read the chunks' samples; chunks are freed while the
  // mixer is still open. The last call balances the SDL_InitSubSystem in open.
  Mix_HaltChannel(-1);
  for (auto& [id, out] : outputs_) Mix_FreeChunk(out.chunk);
  outputs_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerDevice::open(const SdlMixerOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL_mixer has one output per process; a second device must not share its channels.
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    error = "already opened by another audio device";
    // SDL counts subsystem starts, and the destructor returns early when open_ is false, so each
    // failure path gives its own start back.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // No allowed changes: SDL converts to the hardware for us, so our format is fixed.
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.chunkSize, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Reads back the format in effect, which prepare converts clips to.
  Mix_QuerySpec(&frequency_, &format_, &deviceChannels_);
  Mix_AllocateChannels(options.channels);
  return true;
}

bool SdlMixerDevice::prepare(const AudioClip& clip, Output& out) {
  const SDL_AudioFormat source = clip.format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        format_, static_cast<Uint8>(deviceChannels_), frequency_);
  // SDL returns a negative value for an unsupported conversion, 0 when none is needed and 1 when
  // the samples must be converted.
  if (built < 0) return false;
  auto* bytes = static_cast<Uint8*>(const_cast<void*>(clip.bytes()));
  auto length = static_cast<Uint32>(clip.byteCount());
  if (built == 1) {
    // The voice keeps its clip, so a matching clip is played straight from its samples;
    // anything else is converted once per voice.
    out.converted.resize(clip.byteCount() * static_cast<std::size_t>(cvt.len_mult));
    // SDL_ConvertAudio works in place, hence a buffer of len_mult times the source size to hold
    // the intermediate steps. len_cvt then gives the size of the result.
    std::memcpy(out.converted.data(), clip.bytes(), clip.byteCount());
    cvt.buf = out.converted.data();
    cvt.len = static_cast<int>(clip.byteCount());
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    out.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
    bytes = out.converted.data();
    length = static_cast<Uint32>(cvt.len_cvt);
  }
  // The chunk points at these samples without copying them, so the clip or the converted buffer
  // must outlive it.
  out.chunk = Mix_QuickLoad_RAW(bytes, length);
  return out.chunk != nullptr;
}

bool SdlMixerDevice::ownsChannel(const Output& out) const {
  // Mix_GetChunk returns the chunk last played on the channel; a different one means another voice
  // has taken it over.
  return out.channel >= 0 && Mix_GetChunk(out.channel) == out.chunk;
}

void SdlMixerDevice::release(VoiceId id) {
  auto it = outputs_.find(id);
  if (it == outputs_.end()) return;
  // Without the ownership test, stopping a finished voice could cut off the newer sound on its old
  // channel.
  if (ownsChannel(it->second)) Mix_HaltChannel(it->second.channel);
  Mix_FreeChunk(it->second.chunk);
  outputs_.erase(it);
}

void SdlMixerDevice::startVoice(VoiceId id, const Voice& voice, float effectiveGain) {
  if (!open_) return;
  Output out;
  if (!prepare(voice.clip, out)) return;
  // Set before playing, so the first samples already have the right level.
  Mix_VolumeChunk(out.chunk, toMixVolume(effectiveGain));
  // Channel -1 picks the first free one; a loop count of -1 repeats without end and 0 plays once.
  out.channel = Mix_PlayChannel(-1, out.chunk, voice.loop ? -1 : 0);
  if (out.channel < 0) {
    // Every channel busy: the voice lives on in the bookkeeping only.
    Mix_FreeChunk(out.chunk);
    return;
  }
  Mix_Volume(out.channel, MIX_MAX_VOLUME);
  // A finished voice whose channel was just taken no longer owns it.
  for (auto& [otherId, other] : outputs_) {
    if (other.channel == out.channel) other.channel = -1;
  }
  // Moving the Output hands over the converted buffer without relocating the samples the chunk
  // points to.
  outputs_.emplace(id, std::move(out));
}

void SdlMixerDevice::stopVoice(VoiceId id, const Voice&) {
  release(id);
}

void SdlMixerDevice::pauseVoice(VoiceId id, const Voice&) {
  auto it = outputs_.find(id);
  if (it != outputs_.end() && ownsChannel(it->second)) Mix_Pause(it->second.channel);
}

void SdlMixerDevice::resumeVoice(VoiceId id, const Voice&) {
  auto it = outputs_.find(id);
  if (it != outputs_.end() && ownsChannel(it->second)) Mix_Resume(it->second.channel);
}

void SdlMixerDevice::applyGain(VoiceId id, const Voice&, float effectiveGain) {
  auto it = outputs_.find(id);
  // Needs no ownership test: the chunk belongs to this voice alone, whatever became of its
  // channel.
  if (it != outputs_.end()) Mix_VolumeChunk(it->second.chunk, toMixVolume(effectiveGain));
}

bool SdlMixerDevice::outputSounding(VoiceId id) const {
  auto it = outputs_.find(id);
  if (it == outputs_.end()) return true;  // silent or channel-less: the clock decides
  // SDL_mixer counts a paused channel as playing, so a paused voice still reports true.
  return ownsChannel(it->second) && Mix_Playing(it->second.channel) != 0;
}

}  // namespace kb
