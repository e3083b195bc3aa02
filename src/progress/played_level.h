// The level being played, as the game's other folders see it: the advertising code offers a
// reward for it and leaves it through these. The level controller is the one implementation,
// so nothing outside the level's own folder needs its header.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace kb {

class PlayedLevel : public Component {
 public:
  // The level on show; weak, like every singleton's.
  static Ref<PlayedLevel>& instance(Engine& engine);

  // Index of the level on show.
  virtual int levelIndex() const = 0;
  // The reward after a failure: the level counts as passed.
  virtual void OnFailAndRewardComplete() = 0;
  virtual void Next() = 0;
  virtual void Menu() = 0;
};

}  // namespace kb
