#include "platform/audio/sound_bank.h"

#include <future>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace kb {

SoundBank SoundBank::buildDefault() {
  // The generators share nothing, so they run side by side; the music loops dominate.
  const std::vector<AudioClip (*)()> makers = {
      SoundSynth::musicGameplay, SoundSynth::musicLevel, SoundSynth::musicMenu,
      SoundSynth::click,         SoundSynth::type,       [] { return SoundSynth::engine(); },
      SoundSynth::alarm,         SoundSynth::win,        SoundSynth::fail,
      SoundSynth::crash,         SoundSynth::coin};
  std::vector<std::future<AudioClip>> pending;
  for (auto make : makers) pending.push_back(std::async(std::launch::async, make));
  SoundBank bank;
  for (auto& clip : pending) bank.add(clip.get());
  return bank;
}

void SoundBank::add(AudioClip clip) {
  std::string name = clip.name();
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

const AudioClip* SoundBank::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace kb
