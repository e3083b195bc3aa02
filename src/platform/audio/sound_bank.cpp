/*
 * Keeps clips in two maps: those added up front, and those that generators make when a name is
 * first asked for. buildDefault fills the first from parallel tasks and registers one generator.
 * find reads the added clips without a lock and takes the lock just for the generated ones, so add
 * and addGenerator belong before any concurrent find.
 */
#include "platform/audio/sound_bank.h"

#include <future>
#include <mutex>
#include <vector>

#include "platform/audio/effect_synth.h"
#include "platform/audio/sound_synth.h"

namespace kb {

struct SoundBank::Generated {
  std::mutex mutex;
  std::vector<Generator> generators;
  std::map<std::string, AudioClip, std::less<>> clips;
};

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
  // get waits for its task and rethrows whatever the task threw.
  for (auto& clip : pending) bank.add(clip.get());
  bank.addGenerator(EffectSynth::make);
  return bank;
}

void SoundBank::add(AudioClip clip) {
  std::string name = clip.name();
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

void SoundBank::addGenerator(Generator generator) {
  // Copies of a bank share this block, so a generator added to one later serves them all.
  if (!generated_) generated_ = std::make_shared<Generated>();
  generated_->generators.push_back(std::move(generator));
}

const AudioClip* SoundBank::find(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  if (!generated_) return nullptr;
  std::lock_guard lock(generated_->mutex);
  // Map nodes stay put, so pointers handed out earlier survive later insertions.
  if (auto it = generated_->clips.find(name); it != generated_->clips.end()) return &it->second;
  for (const Generator& make : generated_->generators)
    if (std::optional<AudioClip> clip = make(name))
      return &generated_->clips.emplace(std::string(name), std::move(*clip)).first->second;
  return nullptr;
}

// Sorted names of added clips; generated ones are left out.
std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace kb
