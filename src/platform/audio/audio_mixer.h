// The game's mixer: named groups in a tree, each with a volume in decibels, some of which are
// exposed as float parameters under names of the game's choosing ("BG_Sound", "Music", ...).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class AudioMixer {
 public:
  static constexpr float kMinDb = -80.0f;  // at or below this a group is silent
  static constexpr float kMaxDb = 0.0f;

  // 10^(dB/20), with kMinDb and below giving exactly 0.
  static float dbToGain(float dB);

  // Adds a group at 0 dB, optionally under an existing parent. Returns false when the name is
  // empty or taken, or the parent is unknown; a parent must exist first, so chains cannot loop.
  bool addGroup(std::string name, std::string_view parent = {});
  bool hasGroup(std::string_view group) const;
  std::optional<int> findGroup(std::string_view group) const;
  std::vector<std::string> groupNames() const;

  // Makes the volume of `group` settable as `parameter`. Returns false for an unknown group or
  // a parameter name already in use.
  bool exposeParameter(std::string parameter, std::string_view group);

  // Sets a parameter, clamped to kMinDb..kMaxDb. False (and no change) for an unknown parameter
  // or a NaN value.
  bool setFloat(std::string_view parameter, float dB);
  // Reads a parameter in dB. False, leaving `out` untouched, for an unknown parameter.
  bool getFloat(std::string_view parameter, float* out) const;

  // Direct access to a group's own volume, exposed or not; same clamping as setFloat.
  bool setGroupVolumeDb(std::string_view group, float dB);
  std::optional<float> groupVolumeDb(std::string_view group) const;

  // Linear gain of a group including every ancestor. An unknown group (or -1) is unrouted: 1.
  float groupGain(std::string_view group) const;
  float groupGain(int groupIndex) const;

  // Called after every change of a volume; the owning device uses it to update playing voices.
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float volumeDb = 0.0f;
  };
  bool setVolume(int groupIndex, float dB);

  std::vector<Group> groups_;
  std::map<std::string, int, std::less<>> parameters_;
  std::function<void()> onChange_;
};

}  // namespace kb
