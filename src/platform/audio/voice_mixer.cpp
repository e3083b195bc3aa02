#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

float clampGain(float gain) {
  return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

constexpr float kInt16Scale = 1.0f / 32768.0f;

}  // namespace

VoiceMixer::VoiceMixer(int voices, int rate, std::size_t queueCapacity,
                       std::optional<int> rampFrames)
    : rate_(std::max(rate, 1)),
      rampFrames_(
          std::max(rampFrames.value_or(static_cast<int>(std::lround(rate_ * kRampSeconds))), 1)),
      slots_(static_cast<std::size_t>(std::max(voices, 1))),
      playing_(slots_.size()),
      done_(std::make_unique<std::atomic<std::uint32_t>[]>(slots_.size())),
      // One place stays empty, so a full ring is told from an empty one.
      queue_(std::max<std::size_t>(queueCapacity, 2) + 1) {}

VoiceMixer::Slot* VoiceMixer::find(Id id) {
  if (id == 0) return nullptr;
  for (Slot& s : slots_)
    if (s.id == id) return &s;
  return nullptr;
}

const VoiceMixer::Slot* VoiceMixer::find(Id id) const {
  return const_cast<VoiceMixer*>(this)->find(id);
}

bool VoiceMixer::slotDone(std::size_t slot) const {
  return done_[slot].load(std::memory_order_acquire) == slots_[slot].generation;
}

bool VoiceMixer::start(Id id, const AudioClip& clip, float gain, bool loop) {
  const auto& pcm16 = clip.int16Samples();
  const auto& pcmF32 = clip.floatSamples();
  if (id == 0 || clip.empty() || (pcm16.empty() && pcmF32.empty())) return false;
  // A free slot: one the callback is done with (stopped, or a one-shot that ran out).
  std::size_t index = slots_.size();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slotDone(i)) {
      index = i;
      break;
    }
  }
  if (index == slots_.size()) return false;
  Slot& slot = slots_[index];
  slot.id = id;
  ++slot.generation;
  slot.clip = clip;  // a shared copy: no allocation
  Command c;
  c.kind = Kind::Start;
  c.slot = static_cast<int>(index);
  c.generation = slot.generation;
  c.gain = clampGain(gain);
  c.loop = loop;
  c.pcm16 = pcm16.empty() ? nullptr : pcm16.data();
  c.pcmF32 = pcmF32.empty() ? nullptr : pcmF32.data();
  c.channels = clip.channels();
  c.frames = clip.frameCount();
  c.step = static_cast<double>(clip.sampleRate()) / rate_;
  push(c);
  return true;
}

void VoiceMixer::stop(Id id) {
  Slot* slot = find(id);
  if (!slot) return;
  slot->id = 0;  // the clip stays until the callback has seen the stop
  const auto index = static_cast<std::size_t>(slot - slots_.data());
  if (!slotDone(index)) push(Command{Kind::Stop, static_cast<int>(index), slot->generation});
}

void VoiceMixer::pause(Id id) {
  if (Slot* slot = find(id))
    push(Command{Kind::Pause, static_cast<int>(slot - slots_.data()), slot->generation});
}

void VoiceMixer::resume(Id id) {
  if (Slot* slot = find(id))
    push(Command{Kind::Resume, static_cast<int>(slot - slots_.data()), slot->generation});
}

void VoiceMixer::setGain(Id id, float gain) {
  if (Slot* slot = find(id))
    push(Command{Kind::Gain, static_cast<int>(slot - slots_.data()), slot->generation,
                 clampGain(gain)});
}

bool VoiceMixer::sounding(Id id) const {
  const Slot* slot = find(id);
  return slot && !slotDone(static_cast<std::size_t>(slot - slots_.data()));
}

void VoiceMixer::push(const Command& command) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  const std::size_t next = (tail + 1) % queue_.size();
  if (next == head_.load(std::memory_order_acquire)) {
    // Full: nobody is taking commands (the output is stopped or not yet running). Take them
    // here, with the callback locked out; the slots' state is the same either way.
    std::lock_guard lock(mixLock_);
    drain();
  }
  queue_[tail] = command;
  tail_.store(next, std::memory_order_release);
}

void VoiceMixer::drain() {
  std::size_t head = head_.load(std::memory_order_relaxed);
  const std::size_t tail = tail_.load(std::memory_order_acquire);
  while (head != tail) {
    apply(queue_[head]);
    head = (head + 1) % queue_.size();
  }
  head_.store(head, std::memory_order_release);
}

void VoiceMixer::apply(const Command& c) {
  const auto index = static_cast<std::size_t>(c.slot);
  Playing& p = playing_[index];
  if (c.kind == Kind::Start) {
    p = Playing{};
    p.active = true;
    p.loop = c.loop;
    p.generation = c.generation;
    p.level = c.gain;
    p.pcm16 = c.pcm16;
    p.pcmF32 = c.pcmF32;
    p.channels = c.channels;
    p.frames = c.frames;
    p.step = c.step;
    rampTo(p, c.gain);  // from silence
    return;
  }
  // Commands for a voice the callback has already finished (or replaced) change nothing, and
  // a voice fading out for good takes no other.
  if (!p.active || p.generation != c.generation || p.phase == Phase::Stopping) return;
  switch (c.kind) {
    case Kind::Stop:
      fadeOut(p, index, Phase::Stopping);
      break;
    case Kind::Pause:
      if (p.phase == Phase::Sounding) fadeOut(p, index, Phase::Pausing);
      break;
    case Kind::Resume:
      if (p.phase == Phase::Sounding) break;
      p.phase = Phase::Sounding;
      rampTo(p, p.level);
      break;
    case Kind::Gain:
      p.level = c.gain;
      if (p.phase == Phase::Sounding) rampTo(p, c.gain);  // a paused voice comes back at it
      break;
    case Kind::Start:
      break;
  }
}

void VoiceMixer::rampTo(Playing& p, float target) const {
  if (target == p.target && (p.rampLeft > 0 || p.gain == target)) return;  // on its way already
  p.target = target;
  p.rampLeft = p.gain == target ? 0 : rampFrames_;
  p.gainStep = (target - p.gain) / static_cast<float>(rampFrames_);
}

void VoiceMixer::fadeOut(Playing& p, std::size_t slot, Phase next) {
  p.phase = next;
  rampTo(p, 0.0f);
  if (p.gain == 0.0f) settle(p, slot);  // silent already: nothing to fade
}

void VoiceMixer::settle(Playing& p, std::size_t slot) {
  if (p.phase == Phase::Stopping)
    finish(slot);
  else if (p.phase == Phase::Pausing)
    p.phase = Phase::Paused;
}

void VoiceMixer::finish(std::size_t slot) {
  playing_[slot].active = false;
  playing_[slot].pcm16 = nullptr;
  playing_[slot].pcmF32 = nullptr;
  done_[slot].store(playing_[slot].generation, std::memory_order_release);
}

void VoiceMixer::mix(float* out, std::size_t frames) {
  std::lock_guard lock(mixLock_);  // held by the game only while it drains a full queue
  drain();
  std::fill(out, out + frames * 2, 0.0f);
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    Playing& p = playing_[i];
    if (p.active && p.phase != Phase::Paused) mixVoice(p, i, out, frames);
  }
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::mixVoice(Playing& p, std::size_t slot, float* out, std::size_t frames) {
  const auto length = static_cast<double>(p.frames);
  const auto sample = [&p](std::size_t frame, int channel) {
    const std::size_t at = frame * static_cast<std::size_t>(p.channels) +
                           static_cast<std::size_t>(std::min(channel, p.channels - 1));
    return p.pcm16 ? static_cast<float>(p.pcm16[at]) * kInt16Scale : p.pcmF32[at];
  };
  for (std::size_t i = 0; i < frames; ++i) {
    if (p.position >= length) {
      if (!p.loop) {
        finish(slot);
        return;
      }
      p.position = std::fmod(p.position, length);
    }
    if (p.rampLeft > 0) {
      // Counted back from the target, so the ramp's last frame lands on it exactly.
      --p.rampLeft;
      p.gain = p.target - p.gainStep * static_cast<float>(p.rampLeft);
      if (p.rampLeft == 0 && p.phase != Phase::Sounding) {
        settle(p, slot);  // faded out: this frame and the rest of the buffer are silent
        return;
      }
    }
    // Linear between the two nearest frames; exact when the clip's rate is the output's.
    const auto frame = static_cast<std::size_t>(p.position);
    const auto t = static_cast<float>(p.position - static_cast<double>(frame));
    std::size_t next = frame + 1;
    if (next >= p.frames) next = p.loop ? 0 : frame;
    for (int ch = 0; ch < 2; ++ch) {
      const float a = sample(frame, ch);
      const float v = t == 0.0f ? a : a + (sample(next, ch) - a) * t;
      out[i * 2 + static_cast<std::size_t>(ch)] += v * p.gain;
    }
    p.position += p.step;
  }
  // A one-shot whose last frame was in this buffer is done now, not a buffer later.
  if (!p.loop && p.position >= length) finish(slot);
}

}  // namespace kb
