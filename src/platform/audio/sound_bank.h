// All the game's sounds, synthesised once at start-up and found by name ("click", "type",
// "engine", "alarm", "win", "fail", "crash", "coin", "music_menu", "music_gameplay",
// "music_level").
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

class SoundBank {
 public:
  // Builds every synthesised sound, on worker threads that have all finished on return.
  static SoundBank buildDefault();

  // Adds a clip under its name, replacing one of the same name.
  void add(AudioClip clip);
  // Makes clips on first request, for names no clip was added under (nothing: not its name).
  using Generator = std::function<std::optional<AudioClip>(std::string_view)>;
  void addGenerator(Generator generator);
  // Null when no clip has that name and no generator makes it.
  const AudioClip* find(std::string_view name) const;
  std::vector<std::string> names() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
  struct Generated;  // made on demand, behind a lock: playback may ask from another thread
  std::shared_ptr<Generated> generated_;
};

}  // namespace kb
