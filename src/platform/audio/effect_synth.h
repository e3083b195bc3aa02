// Families of short arcade effects for the sprite showcase: thirty variations each of a jump, a
// power-up, a game-over, a laser, a coin and an explosion, named "fx_<family>_<nn>" (nn 00..29).
// They are made when first asked for, so they cost nothing until a scene plays one.
#pragma once

#include <optional>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace kb {

class EffectSynth {
 public:
  static constexpr int kVariations = 30;
  // The clip of that name, or nothing for a name outside the families.
  static std::optional<AudioClip> make(std::string_view name);
  // True for a name make() gives a clip for, without making it.
  static bool knows(std::string_view name);

  static AudioClip jump(int variation);
  static AudioClip powerUp(int variation);
  static AudioClip gameOver(int variation);
  static AudioClip laser(int variation);
  static AudioClip coin(int variation);
  static AudioClip explosion(int variation);
};

}  // namespace kb
