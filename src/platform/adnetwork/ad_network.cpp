/*
 * Simulates an ad SDK: makes the advertisement objects, decides how each load and show turns out,
 * and runs a single full-screen presentation at a time. Loads are decided from the fill override,
 * the online flag and the mode. present() starts a showing, advance() moves its clock and grants
 * the reward, and viewerClose() ends it. The presentation and the interstitial cap take no lock,
 * so they must stay on the main thread.
 */
#include "platform/adnetwork/ad_network.h"

#include <algorithm>

#include "platform/adnetwork/interstitial_ad.h"
#include "platform/adnetwork/rewarded_ad.h"

namespace kb {

namespace {
struct Timing {
  double init, load, fail;
};
// Modes without a case of their own share the default: 1.5 s for a load that fills, 1 s for one
// that fails.
Timing timingOf(AdNetworkMode mode) {
  switch (mode) {
    case AdNetworkMode::Slow:
      return {4.0, 7.0, 7.0};
    case AdNetworkMode::Offline:
      return {0.5, 0.5, 0.5};
    default:
      return {0.5, 1.5, 1.0};
  }
}
constexpr double kFlakyLoadFailure = 0.4, kFlakyShowFailure = 0.3;
constexpr std::size_t kLoadRecordsKept = 256;
}  // namespace

AdNetwork::AdNetwork(AdNetworkConfig config)
    : config_(config), dispatcher_(config.manual, config.lockstep), random_(config.seed) {
  // Offline only sets the starting state; setOnline(true) lets later loads fill even in that mode.
  online_.store(config_.mode != AdNetworkMode::Offline);
}

AdNetwork::~AdNetwork() {
  // Drops the queued events before any member is destroyed, so none of them starts on a
  // half-destroyed network.
  dispatcher_.stop();
}

void AdNetwork::initialize(std::function<void()> onComplete) {
  initializeCalls_.fetch_add(1);
  dispatcher_.schedule(timingOf(config_.mode).init, [done = std::move(onComplete)] {
    if (done) done();
  });
}

void AdNetwork::setMediatedConsent(bool consent) {
  std::lock_guard<std::mutex> lock(mutex_);
  consent_ = consent;
}

std::optional<bool> AdNetwork::mediatedConsent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return consent_;
}

std::shared_ptr<BannerView> AdNetwork::createBanner(std::string unitId, AdSize size,
                                                    AdPosition position) {
  // The banner gets only a weak pointer back, since held_ may own the banner and two strong
  // pointers would keep each other alive. weak_from_this() is empty unless a shared_ptr owns the
  // network.
  auto banner = std::make_shared<BannerView>(weak_from_this(), std::move(unitId), size, position);
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(banners_, [](auto& w) { return w.expired(); });
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(std::string unitId) {
  return std::make_shared<InterstitialAd>(weak_from_this(), std::move(unitId));
}

std::shared_ptr<RewardedAd> AdNetwork::createRewarded(std::string unitId) {
  return std::make_shared<RewardedAd>(weak_from_this(), std::move(unitId));
}

void AdNetwork::setFill(std::optional<bool> fill) {
  std::lock_guard<std::mutex> lock(mutex_);
  fill_ = fill;
}

std::vector<AdNetwork::LoadRecord> AdNetwork::loads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loads_;
}

// Dropping half at a time keeps the erase rare: a load that finds 256 records removes the oldest
// 128 and leaves 129 with its own.
void AdNetwork::recordLoad(AdFormat format, const std::string& unitId, const AdRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A network that fails every load is asked again and again; keep only the latest.
  if (loads_.size() >= kLoadRecordsKept)
    loads_.erase(loads_.begin(), loads_.begin() + kLoadRecordsKept / 2);
  loads_.push_back({format, unitId, request});
}

// The caller must hold mutex_, because each draw changes random_. A p of 0.4 gives true in about
// 40 percent of draws.
bool AdNetwork::chance(double p) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p;
}

AdNetwork::LoadOutcome AdNetwork::nextLoad(AdFormat) {
  const Timing t = timingOf(config_.mode);
  std::lock_guard<std::mutex> lock(mutex_);
  // The override comes first, so setFill(true) fills loads even while the network is offline.
  if (fill_) return *fill_ ? LoadOutcome{t.load, ""} : LoadOutcome{t.fail, "No fill"};
  if (!online_.load()) return {t.fail, "Network error: no connection"};
  switch (config_.mode) {
    case AdNetworkMode::NoFill:
      return {t.fail, "No fill"};
    case AdNetworkMode::Flaky:
      if (chance(kFlakyLoadFailure)) return {t.fail, "Internal error"};
      return {t.load, ""};
    default:
      return {t.load, ""};
  }
}

bool AdNetwork::nextShowFails() {
  if (showFails_.load()) return true;
  if (config_.mode != AdNetworkMode::Flaky) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return chance(kFlakyShowFailure);
}

// ---- presentation ------------------------------------------------------------------------------

double AdNetwork::interstitialGapLeft() const {
  // Before the first interstitial there is no gap to wait for. With a gap of 30 and the last one
  // shown at 100, session time 110 leaves 20 seconds.
  if (config_.interstitialGap <= 0.0 || !lastInterstitialAt_) return 0.0;
  return std::max(0.0, config_.interstitialGap - (sessionTime_ - *lastInterstitialAt_));
}

std::string AdNetwork::interstitialCapReason() const {
  if (config_.holdUntilFirstLevel && !firstLevelDone_) return "no level completed yet";
  if (interstitialGapLeft() > 0.0) return "within the gap since the last one";
  return {};
}

void AdNetwork::setPaused(bool paused) {
  // Only the change into a pause restarts the count, so repeating setPaused(true) does not
  // lengthen the wait.
  if (paused && !paused_) pausedFor_ = 0.0;
  if (!paused) heldForPause_.reset();  // a short pause shows nothing
  paused_ = paused;
}

// A false return for an interstitial can mean refused or merely held. A capped one is counted and
// forgotten, while one asked for early in a pause waits in heldForPause_ without counting as
// capped.
bool AdNetwork::present(std::shared_ptr<AdUnit> ad) {
  if (showing_) return false;
  if (ad->format() == AdFormat::Interstitial) {
    if (!interstitialCapReason().empty()) {
      ++capped_;
      return false;
    }
    if (paused_ && pausedFor_ < config_.shortPause) {
      heldForPause_ = ad;  // shown once the pause has lasted long enough
      return false;
    }
    heldForPause_.reset();
    // Stamped when the showing starts, so the time the advertisement is on screen counts towards
    // the gap.
    lastInterstitialAt_ = sessionTime_;
    ++interstitialsShown_;
  }
  showing_ = Showing{std::move(ad)};
  showing_->ad->presented();
  return true;
}

// A rewarded video can be closed from 3 s on, before its reward at 6 s; closing it then forfeits
// the reward.
bool AdNetwork::closable() const {
  if (!showing_) return false;
  if (showing_->ad->format() == AdFormat::Rewarded)
    return showing_->rewardGiven || showing_->elapsed >= kRewardedSkipAfter;
  return showing_->elapsed >= kInterstitialCloseAfter;
}

double AdNetwork::countdown() const {
  if (!showing_ || showing_->rewardGiven) return 0.0;
  return std::max(0.0, kRewardedLength - showing_->elapsed);
}

void AdNetwork::advance(double seconds) {
  sessionTime_ += seconds;
  if (paused_) pausedFor_ += seconds;
  if (paused_ && pausedFor_ >= config_.shortPause)
    if (auto held = heldForPause_.lock()) {
      // Cleared before show(), so later frames do not try the same advertisement again. The
      // pointer is weak, so one its owner has let go is not shown.
      heldForPause_.reset();
      if (held->format() == AdFormat::Interstitial)
        std::static_pointer_cast<InterstitialAd>(held)->show();
    }
  if (!showing_) return;
  Showing& s = *showing_;
  s.elapsed += seconds;
  if (s.ad->format() == AdFormat::Rewarded && !s.rewardGiven && s.elapsed >= kRewardedLength) {
    s.rewardGiven = true;
    s.ad->rewardEarned();
  }
  // For autoClose a rewarded video is finished only once the reward is given, not when it can
  // first be skipped. It therefore closes at about 7.5 s, and an interstitial at about 4 s.
  const bool finished = s.ad->format() == AdFormat::Rewarded ? s.rewardGiven : closable();
  if (finished) s.sinceClosable += seconds;
  if (config_.autoClose && finished && s.sinceClosable >= kAutoCloseAfter) viewerClose();
}

void AdNetwork::viewerClose() {
  if (!closable()) return;
  // The local pointer keeps the advertisement alive through the call below, and clearing showing_
  // first means that whatever viewerClosed() sets off finds the screen free.
  std::shared_ptr<AdUnit> ad = std::move(showing_->ad);
  showing_.reset();
  ad->viewerClosed();
}

}  // namespace kb
