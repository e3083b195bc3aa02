// Controls of a scene that reach the persistent ad objects through their instances, so that a
// scene's binding never points at a second copy that removes itself: "Rate us", and a
// watch-video button with its reward.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class RateUsButton : public Component {
 public:
  void RateUs();
};

// Shows a rewarded video at once (no offer popup) and runs `onReward` when the player has
// earned it; false, with "Rewarded ad is not ready yet" in the log, when none is loaded.
bool showRewardedVideoFor(Engine& engine, std::function<void()> onReward);

// A watch-video control: ShowVideo shows a rewarded video at once, and the scene's onRewarded
// calls run when the player has earned it (the car store binds its adReward there).
class RewardedVideoButton : public Component {
 public:
  Signal onRewarded;
  void ShowVideo();
};

}  // namespace kb
