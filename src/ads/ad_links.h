// Controls of a scene that reach the persistent ad objects through their instances, so that a
// scene's binding never points at a second copy that removes itself: "Rate us", and a
// watch-video button with its reward.
#pragma once
#include <functional>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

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
//
// Our own, for a button that always stands (no `offer`): while no video is ready its `face` is
// greyed and its `caption` reads "No video right now", and pressing it shows `noVideo` (a
// message saying why) instead of doing nothing.
class RewardedVideoButton : public Component {
 public:
  Signal onRewarded;
  Ref<GameObject> offer;
  Ref<Image> face;
  Ref<Text> caption;
  std::string readyText = "+1000 VIDEO";
  Color readyColor = Color::rgb(0.13f, 0.2f, 0.27f);
  Ref<GameObject> noVideo;
  void ShowVideo();
  void update() override;

  bool videoReady() const;

 private:
  bool rewarded_ = false;
  int shownReady_ = -1;  // what face and caption show: -1 not yet, 0 no video, 1 ready
};

}  // namespace kb
