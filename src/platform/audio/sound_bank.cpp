/*
 * Keeps named sounds in entries that are filled at most once, whether the first request comes from
 * a caller, the background worker or a frame-by-frame loop. All these paths meet in made(), whose
 * once flag settles who synthesises and who waits. Names without an entry go to the generators,
 * whose results are cached separately under a lock. Entries live on the heap, so raw pointers to
 * them survive a move of the bank.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "platform/audio/effect_synth.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/threads.h"

namespace kb {

// Held by pointer because a mutex cannot be moved while the bank can. Map nodes stay put as clips
// are added, so pointers handed out by find() remain valid.
struct SoundBank::Generated {
  std::mutex mutex;
  std::vector<Generator> generators;
  std::map<std::string, AudioClip, std::less<>> clips;
};

// The once flag guards the making of the clip; ready lets madeCount() and prepareNext() see that
// it is done without blocking.
struct SoundBank::Entry {
  Maker make = nullptr;
  int order = 0;
  std::once_flag once;
  AudioClip clip;
  std::atomic<bool> ready{false};
};

namespace {

struct Standard {
  const char* name;
  SoundBank::Maker make;
};

// Effects first: they are short and the first ones are needed soon; the loops are long.
const Standard kStandard[] = {
    {"click", SoundSynth::click},
    {"type", SoundSynth::type},
    {"engine", [] { return SoundSynth::engine(); }},
    {"alarm", SoundSynth::alarm},
    {"win", SoundSynth::win},
    {"fail", SoundSynth::fail},
    {"crash", SoundSynth::crash},
    {"coin", SoundSynth::coin},
    {"beep", SoundSynth::beep},
    {"music_menu", SoundSynth::musicMenu},
    {"music_gameplay", SoundSynth::musicGameplay},
    {"music_level", SoundSynth::musicLevel},
};

}  // namespace

SoundBank::SoundBank() = default;
SoundBank::SoundBank(SoundBank&&) noexcept = default;
SoundBank& SoundBank::operator=(SoundBank&&) noexcept = default;

SoundBank::~SoundBank() {
  // Quitting waits at most for the sound being made, not for the rest.
  if (stop_) stop_->store(true);
  // The join has to come before the members are destroyed, as the worker holds raw pointers to the
  // entries. A moved-from bank has neither flag nor thread and skips both steps.
  if (worker_.joinable()) worker_.join();
}

SoundBank SoundBank::standard(bool silentMusic) {
  SoundBank bank;
  for (const auto& s : kStandard) bank.addMaker(s.name, s.make);
  // Adding a name again replaces its entry and gives it a new order number: "music_menu" goes from
  // 9 to 12, so music still comes after the effects.
  if (silentMusic) {
    bank.addMaker("music_menu", SoundSynth::musicMenuStandIn);
    bank.addMaker("music_gameplay", SoundSynth::musicGameplayStandIn);
    bank.addMaker("music_level", SoundSynth::musicLevelStandIn);
  }
  bank.addGenerator(EffectSynth::make);
  return bank;
}

bool SoundBank::isStandardName(std::string_view name) {
  for (const auto& s : kStandard)
    if (name == s.name) return true;
  return EffectSynth::knows(name);
}

SoundBank SoundBank::buildDefault() {
  // The generators share nothing, so they run side by side; the music loops dominate.
  SoundBank bank = standard();
  std::vector<std::future<void>> pending;
  // Forcing async matters: a deferred task would run only inside get(), one after another.
  // Generated effects have no entry and are still made on request.
  for (auto& [name, entry] : bank.clips_) {
    Entry* e = entry.get();
    pending.push_back(std::async(std::launch::async, [e] { made(*e); }));
  }
  for (auto& p : pending) p.get();
  return bank;
}

void SoundBank::add(AudioClip clip) {
  std::string name = clip.name();
  auto e = std::make_unique<Entry>();
  // Spends the once flag now, so made() returns this clip as it is and madeCount() includes it
  // straight away.
  std::call_once(e->once, [&] {
    e->clip = std::move(clip);
    e->ready.store(true, std::memory_order_release);
  });
  e->order = nextOrder_++;
  clips_.insert_or_assign(std::move(name), std::move(e));
}

void SoundBank::addMaker(std::string name, Maker make) {
  auto e = std::make_unique<Entry>();
  e->make = make;
  e->order = nextOrder_++;
  // Replacing a name destroys the old entry, and with it the clip that earlier find() results
  // point to.
  clips_.insert_or_assign(std::move(name), std::move(e));
}

void SoundBank::prepareInBackground() {
  // The flag stays set after the first call, with or without threads, which is what turns later
  // calls into no-ops.
  if (worker_.joinable() || stop_) return;
  std::vector<Entry*> todo;
  for (auto& [name, e] : clips_) todo.push_back(e.get());
  // The map iterates by name, which would put "alarm" before "click"; sorting restores the order
  // of adding.
  std::sort(todo.begin(), todo.end(), [](Entry* a, Entry* b) { return a->order < b->order; });
  // The worker touches only the entries and the flag, which stay where they are while the bank
  // lives (also when it is moved).
  stop_ = std::make_unique<std::atomic<bool>>(false);
  if (!kThreadsAvailable) {
    pending_ = std::move(todo);
    return;
  }
  worker_ = std::thread([todo, stop = stop_.get()] {
    for (Entry* e : todo) {
      if (stop->load()) return;
      made(*e);
    }
  });
}

bool SoundBank::prepareNext() {
  while (nextPending_ < pending_.size()) {
    Entry& e = *pending_[nextPending_++];
    // Sounds already made through find() are passed over, so they do not use up a call. With three
    // waiting and the second already made, the first call makes one and returns true, the next
    // makes the third and returns false.
    if (e.ready.load(std::memory_order_acquire)) continue;
    made(e);
    return nextPending_ < pending_.size();
  }
  return false;
}

const AudioClip* SoundBank::made(Entry& e) {
  // A second caller blocks here until the first has finished. If the maker throws, the flag stays
  // unspent and the next request tries again.
  std::call_once(e.once, [&] {
    if (e.make) e.clip = e.make();
    e.ready.store(true, std::memory_order_release);
  });
  return &e.clip;
}

void SoundBank::addGenerator(Generator generator) {
  if (!generated_) generated_ = std::make_shared<Generated>();
  generated_->generators.push_back(std::move(generator));
}

const AudioClip* SoundBank::find(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return made(*it->second);
  if (!generated_) return nullptr;
  // Held while generating too, so two threads asking for the same effect make it once; requests
  // for other generated names wait meanwhile.
  std::lock_guard lock(generated_->mutex);
  if (auto it = generated_->clips.find(name); it != generated_->clips.end()) return &it->second;
  // Generators are asked in the order added and the first clip wins. A miss is not remembered, so
  // an unknown name is put to them again each time.
  for (const Generator& make : generated_->generators)
    if (std::optional<AudioClip> clip = make(name))
      return &generated_->clips.emplace(std::string(name), std::move(*clip)).first->second;
  return nullptr;
}

// Sorted by name, and without generated effects, even those already made; size() and madeCount()
// leave them out as well.
std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

std::size_t SoundBank::size() const {
  return clips_.size();
}

std::size_t SoundBank::madeCount() const {
  std::size_t n = 0;
  for (const auto& [name, e] : clips_)
    if (e->ready.load(std::memory_order_acquire)) ++n;
  return n;
}

}  // namespace kb
