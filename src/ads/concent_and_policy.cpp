/*
 * Asks for advertising consent once and holds back the network's start until there is an answer.
 * The panel that finds no stored answer registers itself when created, which is what asking()
 * reports to others. Accept and Decline both end in answer(), which stores the choice, gives up
 * that role and starts the network.
 */
#include "ads/concent_and_policy.h"

#include "ads/consent_key.h"
#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"

namespace kb {

Ref<ConcentAndPolicy>& ConcentAndPolicy::askingPanel(Engine& engine) {
  return engine.instance<ConcentAndPolicy>();
}

bool ConcentAndPolicy::asking(Engine& engine) {
  return static_cast<bool>(askingPanel(engine));
}

// Decided when created, before any component's first frame, so the ad placement controller's
// first frame already knows that the question is open.
void ConcentAndPolicy::onCreate() {
  Ref<ConcentAndPolicy>& asking = askingPanel(engine());
  // The first unanswered panel keeps the role; a second copy doesn't take it over.
  if (!settingsOf(engine()).hasKey(kConsentSetKey) && !asking) asking = Ref<ConcentAndPolicy>(this);
}

void ConcentAndPolicy::onStart() {
  if (gameObject().destroyed()) return;  // a second copy a later scene brought along
  if (askingPanel(engine()).get() == this) {
    if (GameObject* p = consentPanel.get()) p->setActive(true);
    return;
  }
  // If there is no stored answer here, another panel is asking, so this one only hides itself.
  if (settingsOf(engine()).hasKey(kConsentSetKey)) {
    if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->InitializeAds();
  }
  if (GameObject* p = consentPanel.get()) p->setActive(false);
}

void ConcentAndPolicy::answer(int consent) {
  // The answer is stored before InitializeAds runs below, because the wrapper reads it from the
  // settings when it starts the network.
  settingsOf(engine()).setInt(kConsentSetKey, consent);
  if (askingPanel(engine()).get() == this) askingPanel(engine()).reset();
  if (GameObject* p = consentPanel.get()) p->setActive(false);
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->InitializeAds();
}

void ConcentAndPolicy::Accept() {
  answer(1);
}
void ConcentAndPolicy::Decline() {
  answer(0);
}

void ConcentAndPolicy::ShowPrivacy() {
  if (GameObject* p = privacyPanel.get()) p->setActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
  if (GameObject* p = privacyPanel.get()) p->setActive(false);
}

KB_COMPONENT(ConcentAndPolicy) {
  using C = ConcentAndPolicy;
  t.field("consentPanel", &C::consentPanel)
      .field("privacyPanel", &C::privacyPanel)
      .op("Accept", &C::Accept)
      .op("Decline", &C::Decline)
      .op("ShowPrivacy", &C::ShowPrivacy)
      .op("PrivacyOkay", &C::PrivacyOkay);
}

}  // namespace kb
