// The ad network wrapper: the game's only owner of the ad network. It initialises the network
// once per run (retrying every 5 s of real time while offline), passes the player's consent on,
// builds every request, and owns the one banner, the one interstitial and the one rewarded
// advertisement. Every network event is handed to the main thread (Engine::post) before any of
// its handlers runs, and an event of an object that has since been replaced is dropped there.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/banner_status.h"
#include "platform/adnetwork/ad_request.h"
#include "platform/core/component.h"

namespace kb {

class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdReward;

class MobAdsNetwork : public Component {
 public:
  static constexpr const char* kTestBannerId = "kerbside-test/banner";
  static constexpr const char* kTestInterstitialId = "kerbside-test/interstitial";
  static constexpr const char* kTestRewardedId = "kerbside-test/rewarded";

  BannerStatus statusOfBanner = BannerStatus::show;
  std::string BannerID = kTestBannerId;
  std::string RewardedVideoId = kTestRewardedId;
  std::string PackageName;
  // The game's own web page: what "Rate us" opens on a desktop and in a browser, where there is
  // no phone market to open. An https address.
  std::string WebPage = "https://kerbside-game.example/";
  std::vector<std::string> InterstitialIds;
  int interstitialCounter = -1;
  bool initialized = false;
  bool initializedCalled = false;
  static Ref<MobAdsNetwork>& instance(Engine& engine);
  std::function<void()> successAction, failAction;

  void onCreate() override;
  void onStart() override;

  // Start-up, consent, requests and the banner.
  void InitializeAds();
  Routine InitializeWithTimeDelay();
  AdRequest CreateAdRequest();
  void loadBanner();
  void showBanner();
  void HideBanner();
  void HandleAdLoaded(const std::shared_ptr<BannerView>& sender);
  void HandleAdFailedToLoad(const std::shared_ptr<BannerView>& sender, const std::string& message);
  void HandleAdOpened(const std::shared_ptr<BannerView>& sender);
  void HandleAdClosed(const std::shared_ptr<BannerView>& sender);
  void HandleAdLeftApplication(const std::shared_ptr<BannerView>& sender);
  // The market page of the package on a phone, the web page elsewhere.
  void RateUs();

  // Interstitials.
  void LoadInterstitial(int id);
  void LoadInterstitial();
  void ShowInterstitial();
  void HandleInterstitialLoaded(const std::shared_ptr<InterstitialAd>& sender);
  void HandleInterstitialFailedToLoad(const std::shared_ptr<InterstitialAd>& sender,
                                      const std::string& message);
  void HandleInterstitialOpened(const std::shared_ptr<InterstitialAd>& sender);
  void HandleInterstitialClosed(const std::shared_ptr<InterstitialAd>& sender);
  void HandleInterstitialLeftApplication(const std::shared_ptr<InterstitialAd>& sender);

  // Rewarded advertisements.
  void CreateAndLoadRewardedAd();
  void RemoveRewardedEvents();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  void ShowRewardedVideo();
  void HandleRewardedAdLoaded(const std::shared_ptr<RewardedAd>& sender);
  void HandleRewardedAdFailedToLoad(const std::shared_ptr<RewardedAd>& sender,
                                    const std::string& message);
  void HandleRewardedAdOpening(const std::shared_ptr<RewardedAd>& sender);
  void HandleRewardedAdFailedToShow(const std::shared_ptr<RewardedAd>& sender,
                                    const std::string& message);
  void OnSuccess(const std::shared_ptr<RewardedAd>& sender, const AdReward& reward);
  void HandleRewardedAdClosed(const std::shared_ptr<RewardedAd>& sender);

  // Our own: the player changed their consent answer in the settings (stored already).
  void ConsentChanged();
  // Our own: tells the network's interstitial cap that a pause began (true) or play went on.
  void NotePause(bool paused);

  // The advertisements it works with, held by the engine's ad network (AdNetwork::held).
  std::shared_ptr<BannerView>& bannerView();
  std::shared_ptr<InterstitialAd>& interstitial();
  std::shared_ptr<RewardedAd>& rewardedAd();

 private:
  AdNetwork& network();
  void tellCapTheProgress();
  // A handler for the network's thread that runs `fn` on the main thread at the next frame's
  // start, while this wrapper still exists.
  template <class Fn>
  void onMain(Fn fn);
  void removeInterstitialEvents();
  void dropDuplicate();

  Ref<MobAdsNetwork> self_;
  std::array<int, 5> interstitialHandlers_{};
  std::array<int, 6> rewardedHandlers_{};
};

}  // namespace kb
