#include "platform/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
  Mix_HaltChannel(-1);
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // No allowed changes: SDL converts to the hardware for us, so our format is fixed.
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.chunkSize, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &deviceChannels_);
  const int channels = std::max(options.channels, 1);
  Mix_AllocateChannels(channels);
  // Everything a voice needs, sized once: starting a sound allocates nothing.
  outputs_.resize(static_cast<std::size_t>(channels));
  chunks_.resize(outputs_.size());
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    chunks_[i] = Mix_Chunk{0, nullptr, 0, MIX_MAX_VOLUME};  // allocated 0: ours, not freed
    outputs_[i].chunk = &chunks_[i];
  }
  converted_.reserve(kMaxConverted);
  return true;
}

const SdlMixerDevice::Converted* SdlMixerDevice::converted(const AudioClip& clip, int built,
                                                           const void* how) {
  for (const Converted& c : converted_)
    if (c.clip.bytes() == clip.bytes() && c.clip.byteCount() == clip.byteCount()) return &c;
  if (converted_.size() == kMaxConverted) {
    // Full: forget the conversions no channel is playing.
    std::erase_if(converted_, [this](const Converted& c) {
      return std::none_of(outputs_.begin(), outputs_.end(), [&](const Output& o) {
        return o.id != kNoVoice && o.chunk->abuf == c.bytes.data();
      });
    });
    if (converted_.size() == kMaxConverted) return nullptr;
  }
  SDL_AudioCVT cvt = *static_cast<const SDL_AudioCVT*>(how);
  Converted c{clip, {}};
  c.bytes.resize(clip.byteCount() * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(c.bytes.data(), clip.bytes(), clip.byteCount());
  cvt.buf = c.bytes.data();
  cvt.len = static_cast<int>(clip.byteCount());
  if (built != 1 || SDL_ConvertAudio(&cvt) != 0) return nullptr;
  c.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
  converted_.push_back(std::move(c));
  return &converted_.back();
}

bool SdlMixerDevice::prepare(const AudioClip& clip, Output& out) {
  const SDL_AudioFormat source = clip.format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        format_, static_cast<Uint8>(deviceChannels_), frequency_);
  if (built < 0 || !clip.bytes()) return false;
  // The voice keeps its clip, so a matching clip is played straight from its samples;
  // anything else is converted once per clip and kept for its next voices.
  const auto* bytes = static_cast<const Uint8*>(clip.bytes());
  auto length = static_cast<Uint32>(clip.byteCount());
  if (built == 1) {
    const Converted* c = converted(clip, built, &cvt);
    if (!c) return false;
    bytes = c->bytes.data();
    length = static_cast<Uint32>(c->bytes.size());
  }
  out.chunk->abuf = const_cast<Uint8*>(bytes);
  out.chunk->alen = length;
  return true;
}

bool SdlMixerDevice::ownsChannel(const Output& out) const {
  // Mix_GetChunk returns the chunk last played on the channel; a different one means another voice
  // has taken it over.
  return out.channel >= 0 && Mix_GetChunk(out.channel) == out.chunk;
}

SdlMixerDevice::Output* SdlMixerDevice::find(VoiceId id) {
  for (Output& o : outputs_)
    if (o.id == id && id != kNoVoice) return &o;
  return nullptr;
}

const SdlMixerDevice::Output* SdlMixerDevice::find(VoiceId id) const {
  return const_cast<SdlMixerDevice*>(this)->find(id);
}

void SdlMixerDevice::release(VoiceId id) {
  Output* out = find(id);
  if (!out) return;
  if (ownsChannel(*out)) Mix_HaltChannel(out->channel);
  out->id = kNoVoice;
  out->channel = -1;
}

void SdlMixerDevice::startVoice(VoiceId id, const Voice& voice, float effectiveGain) {
  if (!open_) return;
  // A free output, else one whose one-shot has finished on its own.
  Output* out = nullptr;
  for (Output& o : outputs_) {
    if (o.id == kNoVoice) {
      out = &o;
      break;
    }
    if (!out && (!ownsChannel(o) || Mix_Playing(o.channel) == 0)) out = &o;
  }
  if (!out) return;  // every channel busy: the voice lives on in the bookkeeping only
  if (out->id != kNoVoice) release(out->id);
  if (!prepare(voice.clip, *out)) return;
  Mix_VolumeChunk(out->chunk, toMixVolume(effectiveGain));
  out->channel = Mix_PlayChannel(-1, out->chunk, voice.loop ? -1 : 0);
  if (out->channel < 0) return;
  out->id = id;
  Mix_Volume(out->channel, MIX_MAX_VOLUME);
  // A finished voice whose channel was just taken no longer owns it.
  for (Output& other : outputs_)
    if (&other != out && other.channel == out->channel) other.channel = -1;
}

void SdlMixerDevice::stopVoice(VoiceId id, const Voice&) {
  release(id);
}

void SdlMixerDevice::pauseVoice(VoiceId id, const Voice&) {
  const Output* out = find(id);
  if (out && ownsChannel(*out)) Mix_Pause(out->channel);
}

void SdlMixerDevice::resumeVoice(VoiceId id, const Voice&) {
  const Output* out = find(id);
  if (out && ownsChannel(*out)) Mix_Resume(out->channel);
}

void SdlMixerDevice::applyGain(VoiceId id, const Voice&, float effectiveGain) {
  if (Output* out = find(id)) Mix_VolumeChunk(out->chunk, toMixVolume(effectiveGain));
}

bool SdlMixerDevice::outputSounding(VoiceId id) const {
  const Output* out = find(id);
  if (!out) return true;  // silent or channel-less: the clock decides
  return ownsChannel(*out) && Mix_Playing(out->channel) != 0;
}

}  // namespace kb
