// Controls of a scene that reach the persistent ad objects through their instances, so that a
// scene's binding never points at a second copy that removes itself: "Rate us", and the car
// store's watch-video button with its reward.
#pragma once
#include <functional>

#include "platform/core/component.h"

namespace kb {

class RateUsButton : public Component {
 public:
  void RateUs();
};

// Shows a rewarded video at once (no offer popup) and runs `onReward` when the player has
// earned it; false, with "Rewarded ad is not ready yet" in the log, when none is loaded.
bool showRewardedVideoFor(Engine& engine, std::function<void()> onReward);

// The car store's video reward, until the store's own `playerStoreManager` takes it over:
// WatchVideo shows the video and its reward runs adReward (+1000 "Cash").
class StoreVideoReward : public Component {
 public:
  Ref<GameObject> videoButton;
  void WatchVideo();
  void adReward();
};

}  // namespace kb
