// Advertising consent over runs of the game: asked on a fresh install before the network
// starts, kept afterwards (the controller writes 1 only where nothing is stored), changed from
// the settings.
#include <gtest/gtest.h>

#include "ads/ad_consent_setting.h"
#include "ads/concent_and_policy.h"
#include "ads_fixture.h"
#include "platform/settings/memory_settings.h"
#include "platform/ui/toggle.h"

using namespace kb;
using namespace kb::test;

namespace {

// One run of the game on a device whose store outlives the run.
struct GameRun : AdsWorld {
  // The device's store goes in before the scene loads, so the first frame already works with the
  // answers of earlier runs. The pointer is shared: the test keeps its own copy and can read the
  // store after the run has ended.
  explicit GameRun(std::shared_ptr<Settings> device) {
    w.engine().service<SettingsService>().store = std::move(device);
    load({.consentPanel = true});
  }
  ConcentAndPolicy& panel() { return *w.component<ConcentAndPolicy>("Consent"); }
};

// Each test gets a new fixture and so starts with an empty device.
struct Consent : ::testing::Test {
  std::shared_ptr<Settings> device = std::make_shared<MemorySettings>();
};

TEST_F(Consent, AFreshInstallAsksBeforeTheNetworkStartsAndKeepsADecline) {
  {
    // The block destroys the first world before the second is built, so what carries over on
    // purpose is the device's store.
    GameRun first(device);
    EXPECT_TRUE(first.shown("ConsentPanel"));
    EXPECT_FALSE(device->hasKey("ConsentSet"));
    EXPECT_EQ(first.net().initializeCalls(), 0);  // nothing is asked of the network yet
    // Time passes without an answer, to show that waiting does not start the network either.
    first.w.seconds(3.0);
    EXPECT_EQ(first.net().initializeCalls(), 0);
    first.panel().Decline();
    EXPECT_FALSE(first.shown("ConsentPanel"));
    EXPECT_EQ(device->getInt("ConsentSet"), 0);
    EXPECT_EQ(first.net().initializeCalls(), 1);
    // The flag is an optional, and an empty one does not equal false, so this also shows that the
    // refusal was passed on.
    EXPECT_EQ(first.net().mediatedConsent(), false);
    first.initialiseAndLoad();
    for (auto& l : first.net().loads()) EXPECT_TRUE(l.request.hasExtra("npa", "1"));
  }
  GameRun later(device);
  EXPECT_FALSE(later.shown("ConsentPanel"));
  EXPECT_GE(later.net().initializeCalls(), 1);  // started at once
  EXPECT_EQ(device->getInt("ConsentSet"), 0);   // the decline is kept
  EXPECT_EQ(later.net().mediatedConsent(), false);
}

TEST_F(Consent, AcceptingStartsWithPersonalisedRequests) {
  GameRun run(device);
  run.panel().Accept();
  EXPECT_EQ(device->getInt("ConsentSet"), 1);
  EXPECT_EQ(run.net().mediatedConsent(), true);
  run.initialiseAndLoad();
  for (auto& l : run.net().loads()) EXPECT_FALSE(l.request.hasExtra("npa", "1"));
}

TEST_F(Consent, ThePrivacyPanelOpensAndClosesWithoutAnAnswer) {
  GameRun run(device);
  run.panel().ShowPrivacy();
  EXPECT_TRUE(run.shown("PrivacyPanel"));
  run.panel().PrivacyOkay();
  EXPECT_FALSE(run.shown("PrivacyPanel"));
  // The key must stay absent, not merely be 0: a stored 0 counts as a decline and would stop the
  // question on the next run.
  EXPECT_FALSE(device->hasKey("ConsentSet"));
  EXPECT_TRUE(run.shown("ConsentPanel"));
}

TEST_F(Consent, WithNoPanelTheControllerTakesConsentAsGivenOnlyWhereUnanswered) {
  // Missing becomes 1, while a stored 0 stays 0 and a stored 1 stays 1.
  for (std::optional<int> stored :
       {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1}}) {
    auto store = std::make_shared<MemorySettings>();
    if (stored) store->setInt("ConsentSet", *stored);
    // A plain AdsWorld is used because GameRun puts the consent panel in its scene.
    AdsWorld run;
    run.w.engine().service<SettingsService>().store = store;
    run.load();
    EXPECT_EQ(store->getInt("ConsentSet"), stored.value_or(1));
    EXPECT_EQ(run.net().initializeCalls(), 1);
  }
}

TEST_F(Consent, TheSettingsSwitchChangesTheAnswerForTheNextRequests) {
  device->setInt("ConsentSet", 1);
  GameRun run(device);
  run.initialiseAndLoad();
  GameObject& sw = run.w.engine().createObject("Switch");
  auto& toggle = sw.addComponent<Toggle>();
  auto& setting = sw.addComponent<AdConsentSetting>();
  setting.toggle = Ref<Toggle>(&toggle);
  // Switched off and on after the toggle is linked, so that the setting is enabled with its toggle
  // in place; the toggle then shows the stored 1.
  sw.setActive(false);
  sw.setActive(true);
  EXPECT_TRUE(toggle.isOn);
  setting.SetConsent(false);
  EXPECT_EQ(device->getInt("ConsentSet"), 0);
  EXPECT_EQ(run.net().mediatedConsent(), false);
  // A request built now is enough to see the change, with no new load to wait for.
  EXPECT_TRUE(run.wrapper().CreateAdRequest().hasExtra("npa", "1"));
  setting.SetConsent(true);
  EXPECT_FALSE(run.wrapper().CreateAdRequest().hasExtra("npa", "1"));
}

}  // namespace
