#include "ads/new_behaviour_script.h"

#include "ads/consent_key.h"
#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"

namespace kb {

// Consent is written only where the player has not answered: a stored decline is kept.
void NewBehaviourScript::onStart() {
  storeConsentIfUnanswered(settingsOf(engine()));
  AdRequest::Builder().addKeyword("game").addExtra("npa", "1").build();
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->InitializeAds();
}

KB_COMPONENT(NewBehaviourScript) {}

}  // namespace kb
