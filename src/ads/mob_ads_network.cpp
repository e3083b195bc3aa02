/*
 * Starts the ad network, loads its first ads and carries out the game's banner requests.
 * InitializeAds retries while there is no internet; once the network reports back, the ads are
 * loaded and initialized is set. The ad objects are held by the network service, not by this
 * component. Network events pass through mainThreadHandler, so the handlers run on the main thread
 * and only while this wrapper exists. statusOfBanner keeps the last wish to show or hide, and a
 * banner that finishes loading follows it.
 */
#include "ads/mob_ads_network.h"

#include "ads/main_thread_handler.h"
#include "ads/rewarded_video.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/adnetwork/banner_view.h"
#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"
#include "platform/core/engine.h"
#include "platform/core/field_checks.h"
#include "platform/core/type_builder.h"
#include "platform/services/app_services.h"
#include "platform/settings/settings.h"

namespace kb {

Ref<MobAdsNetwork>& MobAdsNetwork::instance(Engine& engine) {
  return engine.instance<MobAdsNetwork>();
}

namespace {
constexpr const char* kConsentKey = "ConsentSet";
constexpr float kRetrySeconds = 5.0f;
}  // namespace

AdNetwork& MobAdsNetwork::network() {
  return engine().service<AdNetwork>();
}

// Returns a reference into the network's own storage, so assigning or resetting through it changes
// what the network holds. The two accessors below work the same way.
std::shared_ptr<BannerView>& MobAdsNetwork::bannerView() {
  return network().held().banner;
}

std::shared_ptr<InterstitialAd>& MobAdsNetwork::interstitial() {
  return network().held().interstitial;
}

std::shared_ptr<RewardedAd>& MobAdsNetwork::rewardedAd() {
  return network().held().rewarded;
}

void MobAdsNetwork::onCreate() {
  Ref<MobAdsNetwork>& first = instance(engine());
  // The check comes before the cleanup below: a duplicate must not destroy the ads the first
  // wrapper is using.
  if (first && first.get() != this) {
    dropDuplicate();
    return;
  }
  // A new first wrapper starts with no advertisements.
  if (bannerView()) bannerView()->destroy();
  // destroy() ends the advertisement itself; the reset further down only lets go of this pointer
  // to it.
  if (interstitial()) interstitial()->destroy();
  if (rewardedAd()) rewardedAd()->destroy();
  bannerView().reset();
  interstitial().reset();
  rewardedAd().reset();
  RewardedVideo::resetForNewRun(network());
  engine().dontDestroyOnLoad(gameObject());
  // Must be set before InitializeAds or loadBanner runs: their handlers copy self_ as the target,
  // and with an empty one every event would be dropped.
  self_ = Ref<MobAdsNetwork>(this);
  first = self_;
}

void MobAdsNetwork::dropDuplicate() {
  engine().destroy(gameObject());
}

void MobAdsNetwork::onStart() {
  if (instance(engine()).get() != this) return;
  if (initialized) return;
  if (PackageName.empty())
    log().error("Enter a valid package name in inspector view!");
  else
    log().debug("Package Name IS :" + PackageName);
}

void MobAdsNetwork::InitializeAds() {
  if (initialized) return;
  tellCapTheProgress();
  if (engine().service<AppServices>().internetReachable()) {
    Settings& store = settingsOf(engine());
    // Passed on before initialize is called. With no stored answer the network is told nothing,
    // rather than a refusal.
    if (store.hasKey(kConsentKey)) network().setMediatedConsent(store.getInt(kConsentKey) == 1);
    // This handler runs at the start of a later frame, so initialized is still false when
    // InitializeAds returns.
    network().initialize(mainThreadHandler(&engine(), self_, [](MobAdsNetwork& w) {
      w.LoadInterstitial(0);
      // A HideBanner call made before the start has already set the status to hide, and then no
      // banner is loaded here.
      if (w.statusOfBanner == BannerStatus::show) w.loadBanner();
      w.CreateAndLoadRewardedAd();
      w.interstitialCounter = 0;
      w.initialized = true;
    }));
    network().setPauseOnBackground(true);
  } else if (!initialized) {
    startRoutine(InitializeWithTimeDelay());
  }
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
  // Only one retry waits at a time; a call made meanwhile ends without starting another.
  if (initializedCalled) {
    co_await WaitForSecondsRealtime{0.0f};
    co_return;
  }
  initializedCalled = true;
  co_await WaitForSecondsRealtime{kRetrySeconds};
  // Cleared before the new attempt, because InitializeAds starts this routine again if the
  // internet is still missing. Offline, that gives attempts about 5, 10 and 15 seconds after the
  // first.
  initializedCalled = false;
  InitializeAds();
}

AdRequest MobAdsNetwork::CreateAdRequest() {
  // Read for each request, so a changed answer applies from the next request built. A stored 0
  // adds the "npa" extra, a stored 1 leaves it out.
  const int consent = settingsOf(engine()).getInt(kConsentKey);
  AdRequest::Builder builder;
  builder.addKeyword("game");
  if (consent != 1) builder.addExtra("npa", "1");
  return builder.build();
}

void MobAdsNetwork::loadBanner() {
  // Only one banner is held at a time, so the old one is destroyed before its pointer is
  // overwritten.
  if (bannerView()) bannerView()->destroy();
  bannerView() = network().createBanner(BannerID, AdSize::SmartBanner, AdPosition::Top);
  Engine* e = &engine();
  std::weak_ptr<BannerView> b = bannerView();
  // Handlers hold their sender weakly: the object's events must not keep the object alive.
  auto on = [&](auto member) {
    // Two conditions must hold when the event is handled: the wrapper exists, which
    // mainThreadHandler checks, and the banner exists, which lock() checks. The extra arguments
    // are passed along, so the same helper also serves the handler that takes an error message.
    return mainThreadHandler(e, self_, [b, member](MobAdsNetwork& w, auto&&... args) {
      if (auto sender = b.lock()) (w.*member)(sender, args...);
    });
  };
  b.lock()->OnAdLoaded.attach(on(&MobAdsNetwork::HandleAdLoaded));
  b.lock()->OnAdFailedToLoad.attach(on(&MobAdsNetwork::HandleAdFailedToLoad));
  b.lock()->OnAdOpening.attach(on(&MobAdsNetwork::HandleAdOpened));
  b.lock()->OnAdClosed.attach(on(&MobAdsNetwork::HandleAdClosed));
  b.lock()->OnAdLeavingApplication.attach(on(&MobAdsNetwork::HandleAdLeftApplication));
  // Loading starts only after the handlers are attached, so no event of this load can be missed.
  bannerView()->load(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
  // The wish is recorded even when no banner can be shown yet. If HideBanner is called while a
  // banner loads, HandleAdLoaded finds the status and hides it.
  statusOfBanner = BannerStatus::show;
  if (initialized && bannerView()) bannerView()->show();
}

void MobAdsNetwork::HideBanner() {
  statusOfBanner = BannerStatus::hide;
  if (initialized && bannerView()) bannerView()->hide();
}

// Banner events of a banner that has since been replaced are dropped.
void MobAdsNetwork::HandleAdLoaded(const std::shared_ptr<BannerView>& sender) {
  if (sender != bannerView()) return;
  log().plain("HandleAdLoaded event received");
  if (statusOfBanner == BannerStatus::hide)
    HideBanner();
  else
    showBanner();
}

void MobAdsNetwork::HandleAdFailedToLoad(const std::shared_ptr<BannerView>& sender,
                                         const std::string& message) {
  if (sender != bannerView()) return;
  log().plain("HandleFailedToReceiveAd event received with message: " + message);
}

void MobAdsNetwork::HandleAdOpened(const std::shared_ptr<BannerView>& sender) {
  if (sender == bannerView()) log().plain("HandleAdOpened event received");
}

void MobAdsNetwork::HandleAdClosed(const std::shared_ptr<BannerView>& sender) {
  if (sender == bannerView()) log().plain("HandleAdClosed event received");
}

void MobAdsNetwork::HandleAdLeftApplication(const std::shared_ptr<BannerView>& sender) {
  if (sender == bannerView()) log().plain("HandleAdLeftApplication event received");
}

void MobAdsNetwork::RateUs() {
  AppServices& services = engine().service<AppServices>();
  const RuntimePlatform p = services.platform();
  if (p == RuntimePlatform::Android || p == RuntimePlatform::IPhone)
    services.openUrl("market://details?id=" + PackageName);
  else
    services.openUrl(WebPage);
}

void MobAdsNetwork::ConsentChanged() {
  Settings& store = settingsOf(engine());
  // For a network already running this is the line that matters, since InitializeAds then returns
  // at once.
  if (store.hasKey(kConsentKey)) network().setMediatedConsent(store.getInt(kConsentKey) == 1);
  InitializeAds();  // a first answer given in the settings starts the network
}

KB_ENUM(BannerStatus, {{"show", 0}, {"hide", 1}});

KB_COMPONENT(MobAdsNetwork) {
  using M = MobAdsNetwork;
  // WebPage is registered with a check for an https address. LoadInterstitial is cast to select
  // its int overload.
  t.field("statusOfBanner", &M::statusOfBanner)
      .field("BannerID", &M::BannerID)
      .field("RewardedVideoId", &M::RewardedVideoId)
      .field("PackageName", &M::PackageName)
      .field("WebPage", &M::WebPage, fieldcheck::httpsAddress())
      .field("InterstitialIds", &M::InterstitialIds)
      .field("interstitialCounter", &M::interstitialCounter)
      .op("InitializeAds", &M::InitializeAds)
      .op("InitializeWithTimeDelay", &M::InitializeWithTimeDelay)
      .op("loadBanner", &M::loadBanner)
      .op("showBanner", &M::showBanner)
      .op("HideBanner", &M::HideBanner)
      .op("RateUs", &M::RateUs)
      .op("LoadInterstitial", static_cast<void (M::*)(int)>(&M::LoadInterstitial))
      .op("ShowInterstitial", &M::ShowInterstitial)
      .op("CreateAndLoadRewardedAd", &M::CreateAndLoadRewardedAd)
      .op("RemoveRewardedEvents", &M::RemoveRewardedEvents)
      .op("ShowRewardedVideo", &M::ShowRewardedVideo);
}

}  // namespace kb
