// What every advertisement object of the test network shares: its unit identifier, loading
// with a request (ending, after the network's latency, in a loaded or failed-to-load event
// raised on the network's thread), is-loaded, and destroy, after which it raises nothing.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnetwork/ad_request.h"

namespace kb {

class AdNetwork;

enum class AdFormat { Banner, Interstitial, Rewarded };

class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  virtual ~AdUnit() = default;
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  const std::string& unitId() const { return unitId_; }
  AdFormat format() const { return format_; }
  bool isLoaded() const { return loaded_.load(); }
  bool destroyed() const { return destroyed_.load(); }
  // Returns at once; the loaded or failed-to-load event follows from the network's thread.
  void load(const AdRequest& request);
  // Releases the object: handlers are detached and no further event is raised.
  void destroy();
  AdRequest lastRequest() const;

  // Called by the network's full-screen presentation (main thread).
  virtual void presented() {}
  virtual void viewerClosed() {}
  virtual void rewardEarned() {}

 protected:
  AdUnit(std::weak_ptr<AdNetwork> network, std::string unitId, AdFormat format);
  virtual void raiseLoaded() = 0;
  virtual void raiseFailedToLoad(const std::string& message) = 0;
  virtual void detachAll() = 0;
  // Runs `event` on the network's thread after `delay` seconds, unless destroyed by then.
  void raiseLater(double delay, std::function<void(AdUnit&)> event);
  std::shared_ptr<AdNetwork> network() const { return network_.lock(); }
  void setLoaded(bool loaded) { loaded_.store(loaded); }

 private:
  std::weak_ptr<AdNetwork> network_;
  const std::string unitId_;
  const AdFormat format_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
  mutable std::mutex requestMutex_;
  AdRequest lastRequest_;
};

}  // namespace kb
