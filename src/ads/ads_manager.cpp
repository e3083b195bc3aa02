#include "ads/ads_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

Ref<AdsManager> AdsManager::instance;

void AdsManager::onCreate() {
  if (!instance) instance = Ref<AdsManager>(this);
}

void AdsManager::showAd(adLocation location) { requested.push_back(location); }

void AdsManager::ShowRewardedAd() { ++rewardedOffers; }

int AdsManager::countRequests(adLocation location) const {
  return static_cast<int>(std::count(requested.begin(), requested.end(), location));
}

void requestAd(adLocation location) {
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAd(location);
}

KB_ENUM(adLocation, {{"MainMenu", 0},
                     {"ModeSelection", 1},
                     {"LevelSelection", 2},
                     {"Store", 3},
                     {"Loading", 4},
                     {"Pause", 5},
                     {"Resume", 6},
                     {"GamePlay", 7},
                     {"LevelComplete", 8},
                     {"LevelFail", 9},
                     {"Restart", 10},
                     {"RewardedVideo", 11}});

KB_COMPONENT(AdsManager) {
  t.op("showAd", static_cast<void (AdsManager::*)(int)>(&AdsManager::showAd))
      .op("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

}  // namespace kb
