// The test ad network: a stand-in for a mobile ad SDK. It initialises with a completion
// callback, takes the mediated network's consent flag, makes banner, interstitial and rewarded
// advertisement objects, and raises every event from its own thread after a latency set by its
// mode (see ad_network_mode.h). It also runs the full-screen presentation the AdScreen draws:
// which advertisement covers the game, its countdown, and when its close control may be used.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/adnetwork/ad_dispatcher.h"
#include "platform/adnetwork/ad_network_mode.h"
#include "platform/adnetwork/ad_request.h"
#include "platform/adnetwork/ad_unit.h"
#include "platform/adnetwork/banner_view.h"

namespace kb {

class InterstitialAd;
class RewardedAd;

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  // Seconds of the full-screen advertisements, as the viewer sees them.
  static constexpr double kInterstitialCloseAfter = 2.5;
  static constexpr double kRewardedSkipAfter = 3.0;
  static constexpr double kRewardedLength = 6.0;
  static constexpr double kAutoCloseAfter = 1.5;  // a viewer's pause before closing, autoClose

  // A network nobody configured waits for a test to deliver its events (see AdNetworkConfig).
  AdNetwork() : AdNetwork(AdNetworkConfig{AdNetworkMode::Fill, 1, true, false}) {}
  explicit AdNetwork(AdNetworkConfig config);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  const AdNetworkConfig& config() const { return config_; }

  // ---- the SDK's operations --------------------------------------------------------------
  // The completion runs on the network's thread once it is ready (every call completes).
  void initialize(std::function<void()> onComplete);
  void setMediatedConsent(bool consent);
  std::optional<bool> mediatedConsent() const;
  void setPauseOnBackground(bool pause) { pauseOnBackground_.store(pause); }
  bool pauseOnBackground() const { return pauseOnBackground_.load(); }
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> createRewarded(std::string unitId);

  // ---- the advertisements the game holds ------------------------------------------------
  // The game's wrapper keeps one banner, interstitial and rewarded advertisement across scenes,
  // and the stand-alone rewarded loader one video of its own. They live as long as this network
  // (a new engine has a new network, and so none). Main thread only.
  struct HeldAds {
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<RewardedAd> standaloneRewarded;
    bool standaloneStarted = false;  // the stand-alone loader has begun its one load
  };
  HeldAds& held() { return held_; }

  // ---- connectivity and behaviour --------------------------------------------------------
  bool online() const { return online_.load(); }
  void setOnline(bool online) { online_.store(online); }
  // Tests: every load from now on fills (true) or fails (false); nullopt goes back to the mode.
  void setFill(std::optional<bool> fill);
  void setShowFails(bool fails) { showFails_.store(fails); }

  // ---- the interstitial frequency cap (main thread; see AdNetworkConfig) -----------------
  // The app's word on its player: at least one level completed (holdUntilFirstLevel).
  void setFirstLevelDone(bool done) { firstLevelDone_ = done; }
  // The app's word on its pauses: a pause began (true) or ended (false).
  void setPaused(bool paused);
  // Seconds until the gap since the last interstitial has run out (0: it has).
  double interstitialGapLeft() const;
  // Why an interstitial show would not fill now: empty when it would.
  std::string interstitialCapReason() const;
  // How many interstitials the cap has refused, and how many it has shown.
  int interstitialsCapped() const { return capped_; }
  int interstitialsShown() const { return interstitialsShown_; }

  // ---- delivery (manual mode) ------------------------------------------------------------
  AdDispatcher& dispatcher() { return dispatcher_; }
  bool deliverNext() { return dispatcher_.deliverNext(); }
  int deliverAll() { return dispatcher_.deliverAll(); }
  std::size_t pending() const { return dispatcher_.pending(); }

  // ---- what was asked for (for tests and the log) ----------------------------------------
  struct LoadRecord {
    AdFormat format;
    std::string unitId;
    AdRequest request;
  };
  std::vector<LoadRecord> loads() const;
  int initializeCalls() const { return initializeCalls_.load(); }

  // ---- the full-screen presentation (main thread) ----------------------------------------
  struct Showing {
    std::shared_ptr<AdUnit> ad;
    double elapsed = 0.0;
    bool rewardGiven = false;
    double sinceClosable = 0.0;
  };
  const std::optional<Showing>& showing() const { return showing_; }
  bool fullScreen() const { return showing_.has_value(); }
  // Puts an advertisement on screen; false when another one is there already.
  bool present(std::shared_ptr<AdUnit> ad);
  // The presentation's clock (real time): the countdown, the reward, and autoClose.
  void advance(double seconds);
  bool closable() const;
  // The viewer's close control; nothing while it is not available yet.
  void viewerClose();
  // Seconds left of the rewarded video's countdown (0 once earned).
  double countdown() const;
  // Calls fn for each banner alive now (main thread; the AdScreen draws those that are drawn()).
  template <class Fn>
  void forEachBanner(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& w : banners_)
      if (auto b = w.lock()) fn(*b);
  }

  // ---- used by the advertisement objects -------------------------------------------------
  struct LoadOutcome {
    double latency = 0.0;
    std::string error;  // empty: filled
  };
  LoadOutcome nextLoad(AdFormat format);
  bool nextShowFails();
  void recordLoad(AdFormat format, const std::string& unitId, const AdRequest& request);

 private:
  bool chance(double p);

  const AdNetworkConfig config_;
  AdDispatcher dispatcher_;
  std::atomic<bool> online_{true};
  std::atomic<bool> pauseOnBackground_{false};
  std::atomic<bool> showFails_{false};
  std::atomic<int> initializeCalls_{0};

  mutable std::mutex mutex_;  // the fields below
  std::optional<bool> consent_;
  std::optional<bool> fill_;
  std::mt19937 random_;
  std::vector<LoadRecord> loads_;
  std::vector<std::weak_ptr<BannerView>> banners_;

  std::optional<Showing> showing_;  // main thread only

  // The cap's state, main thread only. The session clock runs with advance().
  double sessionTime_ = 0.0;
  std::optional<double> lastInterstitialAt_;
  bool firstLevelDone_ = false;
  bool paused_ = false;
  double pausedFor_ = 0.0;
  std::weak_ptr<AdUnit> heldForPause_;
  int capped_ = 0;
  int interstitialsShown_ = 0;

  HeldAds held_;  // last, so it goes first: before the dispatcher its events come from
};

}  // namespace kb
