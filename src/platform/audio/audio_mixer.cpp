/*
 * Keeps a flat list of volume groups, each storing the index of its parent, and turns their
 * decibel values into one linear factor by multiplying along the chain of parents. Groups are only
 * ever appended, so an index found once stays valid and a parameter can store it instead of a
 * group name. Writing a volume by parameter or by group name ends in setVolume, which clamps the
 * value and then notifies the change handler.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace kb {

float AudioMixer::dbToGain(float dB) {
  if (!(dB > kMinDb)) return 0.0f;  // also catches NaN
  // -20 dB gives 10^-1 = 0.1, and -6 dB gives about 0.5.
  return std::pow(10.0f, dB / 20.0f);
}

bool AudioMixer::addGroup(std::string name, std::string_view parent) {
  if (name.empty() || hasGroup(name)) return false;
  int parentIndex = -1;
  if (!parent.empty()) {
    auto found = findGroup(parent);
    if (!found) return false;
    parentIndex = *found;
  }
  groups_.push_back(Group{std::move(name), parentIndex, 0.0f});
  return true;
}

bool AudioMixer::hasGroup(std::string_view group) const {
  return findGroup(group).has_value();
}

std::optional<int> AudioMixer::findGroup(std::string_view group) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == group) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::vector<std::string> AudioMixer::groupNames() const {
  std::vector<std::string> names;
  for (const Group& g : groups_) names.push_back(g.name);
  return names;
}

bool AudioMixer::exposeParameter(std::string parameter, std::string_view group) {
  auto index = findGroup(group);
  // Several parameters may point at one group; only the parameter name has to be unique.
  if (!index || parameter.empty() || parameters_.contains(parameter)) return false;
  parameters_.emplace(std::move(parameter), *index);
  return true;
}

bool AudioMixer::setFloat(std::string_view parameter, float dB) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  return setVolume(it->second, dB);
}

bool AudioMixer::getFloat(std::string_view parameter, float* out) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  if (out) *out = groups_[static_cast<std::size_t>(it->second)].volumeDb;
  return true;
}

bool AudioMixer::setGroupVolumeDb(std::string_view group, float dB) {
  auto index = findGroup(group);
  return index && setVolume(*index, dB);
}

std::optional<float> AudioMixer::groupVolumeDb(std::string_view group) const {
  auto index = findGroup(group);
  if (!index) return std::nullopt;
  return groups_[static_cast<std::size_t>(*index)].volumeDb;
}

float AudioMixer::groupGain(std::string_view group) const {
  auto index = findGroup(group);
  return index ? groupGain(*index) : 1.0f;
}

float AudioMixer::groupGain(int groupIndex) const {
  float gain = 1.0f;
  // Parents always precede children, so walking up ends.
  for (int i = groupIndex; i >= 0 && i < static_cast<int>(groups_.size());
       i = groups_[static_cast<std::size_t>(i)].parent) {
    // A group at -6 dB under a parent at -20 dB gets about 0.5 * 0.1 = 0.05. One silent ancestor
    // contributes exactly 0 and so mutes everything below it.
    gain *= dbToGain(groups_[static_cast<std::size_t>(i)].volumeDb);
  }
  return gain;
}

// The index must be valid, as it is when it comes from findGroup or parameters_. NaN is refused
// before the clamp because std::clamp would let it through. The handler runs after the store, so
// it reads the new value, and it also runs when the value did not change.
bool AudioMixer::setVolume(int groupIndex, float dB) {
  if (std::isnan(dB)) return false;
  groups_[static_cast<std::size_t>(groupIndex)].volumeDb = std::clamp(dB, kMinDb, kMaxDb);
  if (onChange_) onChange_();
  return true;
}

}  // namespace kb
