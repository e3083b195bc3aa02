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
// calls run when the player has earned it (the stores bind their adReward there). With `offer`
// set, that object is shown exactly while a video is ready to play, until one has been watched
// to its reward: a screen whose button would otherwise stay hidden offers it only when it works.
class RewardedVideoButton : public Component {
 public:
  Signal onRewarded;
  Ref<GameObject> offer;
  void ShowVideo();
  void update() override;

 private:
  bool rewarded_ = false;
};

}  // namespace kb
