// The ad placement controller: the one place that turns the game's placements (adLocation)
// into banner and interstitial requests to the ad network wrapper, and runs the rewarded offer
// after a failed level. One lives for the whole run, on an object that survives scene loads;
// callers reach it through `instance` and skip their request while there is none.
#pragma once
#include <vector>

#include "ads/ad_location.h"
#include "platform/core/component.h"

namespace kb {

class PlayedLevel;

class AdsManager : public Component {
 public:
  static Ref<AdsManager>& instance(Engine& engine);
  bool OnFailReward = false;
  Ref<GameObject> UnlockLevelPopup;
  Ref<GameObject> YourRewardIsHere;
  bool IsOnce = false;

  // Every placement asked for, in order (diagnostics and tests); it only grows on requests.
  std::vector<adLocation> requested;

  void onCreate() override;
  void onStart() override;
  void update() override;

  void showAd(adLocation Location);
  void showAd(int location) { showAd(static_cast<adLocation>(location)); }
  void MainMenuAds();
  void Mode_Ls_Ads();
  void LevelCompleteAds();
  void LevelFailAds();
  void PauseAds();
  void GamePlayAds();
  void ResumeAds();
  void LoadingAds();
  Routine WaitLoadingAds();
  void ShowRewardedAd();
  void RewardedVideo();
  void RewardedVideoCancel();
  void RewardSuccessfull();
  void RewardFailed();
  void Claim();
  // Our own: the "LEVEL UNLOCKED!" dialog's way to the main menu instead of the next level.
  void ClaimToMenu();
  // Our own: the "SKIP THIS LEVEL?" offer lives only on the failure dialog it was made for;
  // leaving it (Menu, the back key, Retry, a new scene) closes the offer.
  void CloseRewardOffer();

  int countRequests(adLocation location) const;

 private:
  void showPair();
  // The failed level the skip offer was made for: its controller and level index.
  Ref<PlayedLevel> offeredBy_;
  int offeredLevel_ = -1;
};

// Asks the ad placement controller for a placement; nothing happens when there is none.
void requestAd(Engine& engine, adLocation location);

}  // namespace kb
