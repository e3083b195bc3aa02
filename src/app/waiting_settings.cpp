/*
 * Adds an engine system that shares ownership of the settings store and, from its frame-start
 * hook, asks it to retry while writes are pending.
 */
#include "app/waiting_settings.h"

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/settings/settings_store.h"

namespace kb {

namespace {
constexpr double kRetrySeconds = 0.5;

class WaitingSettings : public EngineSystem {
 public:
  explicit WaitingSettings(std::shared_ptr<SettingsStore> store) : store_(std::move(store)) {}
  void frameStart(Engine& engine) override {
    const double now = engine.time().realTime;
    // The time is noted even when nothing is pending, so after a check at 10.0 s the store is not
    // asked again before 10.5 s.
    if (now - last_ < kRetrySeconds) return;
    last_ = now;
    if (store_->pendingWrites() > 0) store_->retryPending();
  }
  bool runsWhileCovered() const override { return true; }

 private:
  std::shared_ptr<SettingsStore> store_;
  double last_ = 0.0;
};
}  // namespace

void retryWaitingSettings(Engine& engine, std::shared_ptr<SettingsStore> store) {
  engine.provide<WaitingSettings>(std::make_shared<WaitingSettings>(std::move(store)));
}

}  // namespace kb
