/*
 * Maps each placement to ad requests and keeps the state of the skip offer made after a failed
 * level. A placement is recorded, may close the offer, is reported to the network as a pause or
 * not, and then usually asks for a banner with an interstitial. The offer runs from
 * ShowRewardedAd, which notes the level, through RewardedVideo to RewardSuccessfull, which checks
 * that the same level is still being played. An offeredLevel_ of -1 means that no offer is open.
 */
#include "ads/ads_manager.h"

#include <algorithm>

#include "ads/concent_and_policy.h"
#include "ads/consent_key.h"
#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/played_level.h"

namespace kb {

Ref<AdsManager>& AdsManager::instance(Engine& engine) {
  return engine.instance<AdsManager>();
}

void AdsManager::onCreate() {
  engine().dontDestroyOnLoad(gameObject());
  Ref<AdsManager>& first = instance(engine());
  // The first controller keeps its place; a copy brought by a later scene destroys its own object
  // and never registers.
  if (first && first.get() != this) {
    engine().destroy(gameObject());
    return;
  }
  first = Ref<AdsManager>(this);
}

// "ConsentSet" is written only where no answer is stored, so a player's answer is kept across
// runs; while the consent panel is asking (it decides when created, before any first frame),
// nothing is written and the panel's answer starts the network instead.
void AdsManager::onStart() {
  // A copy that lost its place in onCreate must not store consent or start the network.
  if (instance(engine()).get() != this) return;
  if (ConcentAndPolicy::asking(engine())) return;
  // Storing comes before InitializeAds, which passes the stored value on to the network when it
  // starts.
  storeConsentIfUnanswered(settingsOf(engine()));
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->InitializeAds();
}

void AdsManager::showAd(adLocation Location) {
  // Recorded before any choice is made, so placements that request no ad, such as Store, are
  // counted too.
  requested.push_back(Location);
  // The ways out of a finished level ask for these: the failure dialog's offer goes with it.
  if (Location == adLocation::Loading || Location == adLocation::Restart ||
      Location == adLocation::MainMenu)
    CloseRewardOffer();
  // Every placement after a pause's own ends that pause, for the network's cap.
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get())
    net->NotePause(Location == adLocation::Pause);
  // NotePause has already run at this point: the network has to know whether this is a pause
  // before a case below asks it for an interstitial.
  switch (Location) {
    case adLocation::MainMenu:
      MainMenuAds();
      break;
    case adLocation::ModeSelection:
    case adLocation::LevelSelection:
      Mode_Ls_Ads();
      break;
    case adLocation::Loading:
    case adLocation::Restart:
      startRoutine(WaitLoadingAds());
      break;
    case adLocation::Pause:
      PauseAds();
      break;
    case adLocation::Resume:
      ResumeAds();
      break;
    case adLocation::GamePlay:
      GamePlayAds();
      break;
    case adLocation::LevelComplete:
      LevelCompleteAds();
      break;
    case adLocation::LevelFail:
      LevelFailAds();
      break;
    // These placements request nothing, and neither does a number outside the enum that came in
    // through the int overload.
    case adLocation::Store:
    case adLocation::RewardedVideo:
    default:
      break;
  }
}

void AdsManager::showPair() {
  // Without a wrapper both requests are dropped, not queued for later.
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) {
    net->showBanner();
    net->ShowInterstitial();
  }
}

void AdsManager::MainMenuAds() {
  showPair();
}
void AdsManager::Mode_Ls_Ads() {
  showPair();
}
void AdsManager::LevelCompleteAds() {
  showPair();
}
void AdsManager::LevelFailAds() {
  showPair();
}

void AdsManager::PauseAds() {
  // One pair per pause: IsOnce blocks repeats until GamePlayAds, ResumeAds or WaitLoadingAds
  // clears it. For the placements Pause, Pause, Resume, Pause, only the first and the last Pause
  // request ads.
  if (IsOnce) return;
  showPair();
  IsOnce = true;
}

void AdsManager::GamePlayAds() {
  IsOnce = false;
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->HideBanner();
}

void AdsManager::ResumeAds() {
  GamePlayAds();
}

void AdsManager::LoadingAds() {
  startRoutine(WaitLoadingAds());
}

Routine AdsManager::WaitLoadingAds() {
  IsOnce = false;
  // The ads are requested before the wait, so the 0.2 s only delay the end of the routine.
  showPair();
  co_await WaitForSeconds{0.2f};
}

void AdsManager::update() {
  // A new scene without the failure dialog the offer stood on: the offer goes. A video already
  // being watched keeps its reward for that level, even across a reload of it.
  GameObject* popup = UnlockLevelPopup.get();
  // offeredBy_ turns empty when the failed level's controller is gone. The visible popup is part
  // of the test because RewardedVideo hides it when the video starts, and from then on the offer
  // must outlast a scene change.
  if (offeredLevel_ >= 0 && !offeredBy_ && popup && popup->activeSelf()) CloseRewardOffer();
}

void AdsManager::CloseRewardOffer() {
  // With no offer open this returns at once, so showAd can call it on every way out of a level.
  // Clearing OnFailReward below makes a reward that still arrives count for nothing.
  if (offeredLevel_ < 0) return;
  offeredLevel_ = -1;
  offeredBy_ = Ref<PlayedLevel>();
  OnFailReward = false;
  if (GameObject* popup = UnlockLevelPopup.get()) popup->setActive(false);
}

void AdsManager::ShowRewardedAd() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) {
    Ref<AdsManager> self(this);
    net->ShowRewardedAd(
        [self] {
          if (AdsManager* a = self.get()) a->RewardSuccessfull();
        },
        [self] {
          if (AdsManager* a = self.get()) a->RewardFailed();
        });
  }
  // Remembers the failed level so that RewardSuccessfull can compare it. When no level is present
  // no new offer is recorded, and the popup's later reward has nothing to unlock.
  if (PlayedLevel* level = PlayedLevel::instance(engine()).get()) {
    OnFailReward = true;
    offeredBy_ = Ref<PlayedLevel>(level);
    offeredLevel_ = level->levelIndex();
  }
}

void AdsManager::RewardedVideo() {
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->ShowRewardedVideo();
  // Only the popup is hidden. The offer stays recorded, because the reward still has to find its
  // level.
  if (GameObject* popup = UnlockLevelPopup.get()) popup->setActive(false);
}

void AdsManager::RewardedVideoCancel() {
  CloseRewardOffer();
  // CloseRewardOffer leaves the popup alone when no offer is open, so it is hidden here as well.
  if (GameObject* popup = UnlockLevelPopup.get()) popup->setActive(false);
}

void AdsManager::RewardSuccessfull() {
  PlayedLevel* level = PlayedLevel::instance(engine()).get();
  // Level indexes are compared, not controllers: an offer made at index 4 still counts after level
  // 4 is reloaded, but a reward that arrives while index 5 is played unlocks nothing.
  if (!OnFailReward || !level) return;
  // Only the level the offer was made for counts as passed, and only once.
  if (level->levelIndex() != offeredLevel_) {
    log().plain("AdsManager: the video's reward was for another level; nothing unlocked");
    CloseRewardOffer();
    return;
  }
  // Cleared before the level is told, so a second reward stops at the OnFailReward test above.
  OnFailReward = false;
  offeredLevel_ = -1;
  if (GameObject* panel = YourRewardIsHere.get()) panel->setActive(true);
  level->OnFailAndRewardComplete();
}

// A failed video changes nothing here: the offer stays open, and a later reward for the same level
// still counts.
void AdsManager::RewardFailed() {}

void AdsManager::ClaimToMenu() {
  if (GameObject* panel = YourRewardIsHere.get()) panel->setActive(false);
  if (PlayedLevel* level = PlayedLevel::instance(engine()).get()) level->Menu();
}

void AdsManager::Claim() {
  PlayedLevel* level = PlayedLevel::instance(engine()).get();
  if (!level) return;
  level->Next();
  if (GameObject* panel = YourRewardIsHere.get()) panel->setActive(false);
}

int AdsManager::countRequests(adLocation location) const {
  return static_cast<int>(std::count(requested.begin(), requested.end(), location));
}

void requestAd(Engine& engine, adLocation location) {
  if (AdsManager* ads = AdsManager::instance(engine).get()) ads->showAd(location);
}

// The numbers must match the enum's values, since the int form of showAd casts them straight back.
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
  using A = AdsManager;
  // showAd is overloaded; the cast further down picks the int form for the registered operation.
  t.field("OnFailReward", &A::OnFailReward)
      .field("UnlockLevelPopup", &A::UnlockLevelPopup)
      .field("YourRewardIsHere", &A::YourRewardIsHere)
      .field("IsOnce", &A::IsOnce)
      .op("showAd", static_cast<void (A::*)(int)>(&A::showAd))
      .op("MainMenuAds", &A::MainMenuAds)
      .op("Mode_Ls_Ads", &A::Mode_Ls_Ads)
      .op("LevelCompleteAds", &A::LevelCompleteAds)
      .op("LevelFailAds", &A::LevelFailAds)
      .op("PauseAds", &A::PauseAds)
      .op("GamePlayAds", &A::GamePlayAds)
      .op("ResumeAds", &A::ResumeAds)
      .op("LoadingAds", &A::LoadingAds)
      .op("WaitLoadingAds", &A::WaitLoadingAds)
      .op("ShowRewardedAd", &A::ShowRewardedAd)
      .op("RewardedVideo", &A::RewardedVideo)
      .op("RewardedVideoCancel", &A::RewardedVideoCancel)
      .op("RewardSuccessfull", &A::RewardSuccessfull)
      .op("RewardFailed", &A::RewardFailed)
      .op("Claim", &A::Claim)
      .op("ClaimToMenu", &A::ClaimToMenu)
      .op("CloseRewardOffer", &A::CloseRewardOffer);
}

}  // namespace kb
