// All the game's sounds, found by name ("click", "type", "engine", "alarm", "win", "fail",
// "crash", "coin", "music_menu", "music_gameplay", "music_level"). The game's own sounds are
// synthesised when first asked for, so nothing waits for a sound it does not play; a bank can
// also synthesise them ahead on a worker thread (the effects first, then the music), and a
// request for one still being made waits for that one only.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

class SoundBank {
 public:
  using Maker = AudioClip (*)();

  SoundBank();
  ~SoundBank();
  SoundBank(SoundBank&&) noexcept;
  SoundBank& operator=(SoundBank&&) noexcept;

  // The game's sounds, none made yet. With silentMusic the music loops are silent stand-ins of
  // the same length (for runs nobody hears).
  static SoundBank standard(bool silentMusic = false);
  // Every one of them made before returning (on worker threads side by side).
  static SoundBank buildDefault();
  // True for a name standard() gives a sound for (its own or a generated effect), without
  // making it.
  static bool isStandardName(std::string_view name);

  // Adds a clip under its name, replacing one of the same name.
  void add(AudioClip clip);
  // Adds a sound made on first use.
  void addMaker(std::string name, Maker make);
  // Makes the sounds not made yet on a worker thread, in the order they were added, effects
  // before music loops. Later calls do nothing; the destructor waits for the worker. Add no
  // sounds after this. Where the build has no threads, the sounds wait for prepareNext().
  void prepareInBackground();
  // Without threads: makes the next sound prepareInBackground() left waiting, one a call, so a
  // caller spreads them over frames. False once none is left.
  bool prepareNext();
  // Makes clips on first request, for names no clip or maker was added under (nothing: not
  // its name).
  using Generator = std::function<std::optional<AudioClip>(std::string_view)>;
  void addGenerator(Generator generator);
  // Null when no clip has that name and no generator makes it. Makes the clip now if nobody
  // has yet.
  const AudioClip* find(std::string_view name) const;
  std::vector<std::string> names() const;
  std::size_t size() const;
  // How many clips have been made so far (added ones count).
  std::size_t madeCount() const;

 private:
  struct Entry;
  static const AudioClip* made(Entry& e);

  std::map<std::string, std::unique_ptr<Entry>, std::less<>> clips_;
  int nextOrder_ = 0;
  struct Generated;  // made on demand, behind a lock: playback may ask from another thread
  std::shared_ptr<Generated> generated_;
  std::unique_ptr<std::atomic<bool>> stop_;
  std::vector<Entry*> pending_;  // without threads: what prepareNext() makes, in order
  std::size_t nextPending_ = 0;
  std::thread worker_;
};

}  // namespace kb
