/*
 * Turns each load into one delayed event and keeps it from an object destroyed in the meantime.
 * load gets the outcome from the network at once; raiseLater hands it to the dispatcher, and the
 * loaded flag changes just before the event is raised.
 */
#include "platform/adnetwork/ad_unit.h"

#include "platform/adnetwork/ad_network.h"

namespace kb {

AdUnit::AdUnit(std::weak_ptr<AdNetwork> network, std::string unitId, AdFormat format)
    : network_(std::move(network)), unitId_(std::move(unitId)), format_(format) {}

void AdUnit::load(const AdRequest& request) {
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    lastRequest_ = request;
  }
  auto net = network();
  if (!net || destroyed()) return;
  net->recordLoad(format_, unitId_, request);
  // Decided now, so going offline during the latency does not change a load already under way.
  const AdNetwork::LoadOutcome outcome = net->nextLoad(format_);
  raiseLater(outcome.latency, [outcome](AdUnit& self) {
    if (outcome.error.empty()) {
      self.setLoaded(true);
      self.raiseLoaded();
    } else {
      self.setLoaded(false);
      self.raiseFailedToLoad(outcome.error);
    }
  });
}

void AdUnit::destroy() {
  // The exchange lets only the first call clean up, even when two threads call at once.
  if (destroyed_.exchange(true)) return;
  setLoaded(false);
  detachAll();
}

AdRequest AdUnit::lastRequest() const {
  std::lock_guard<std::mutex> lock(requestMutex_);
  return lastRequest_;
}

void AdUnit::raiseLater(double delay, std::function<void(AdUnit&)> event) {
  auto net = network();
  if (!net) return;
  // The queued event owns the object, so it lives until the event has run or been dropped. This
  // needs an object held by a shared_ptr; otherwise shared_from_this throws.
  std::shared_ptr<AdUnit> self = shared_from_this();
  net->dispatcher().schedule(delay, [self, event = std::move(event)] {
    if (!self->destroyed()) event(*self);
  });
}

}  // namespace kb
