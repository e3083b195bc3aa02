/*
 * Shows the stored consent on a toggle and writes a changed answer back to the settings before
 * telling the ad network wrapper, which reads the value from there.
 */
#include "ads/ad_consent_setting.h"

#include "ads/consent_key.h"
#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "platform/ui/toggle.h"

namespace kb {

void AdConsentSetting::onEnable() {
  Toggle* t = toggle.get();
  if (!t) return;
  // Shown as stored; setting isOn directly raises no change, so nothing is written here.
  t->isOn = settingsOf(engine()).getInt(kConsentSetKey) == 1;
}

void AdConsentSetting::SetConsent(bool personalised) {
  Settings& store = settingsOf(engine());
  const int value = personalised ? 1 : 0;
  // The key test lets a first refusal through: with nothing stored, 0 must still be written to
  // count as an answer. A repeated value ends here and the network isn't told again.
  if (store.hasKey(kConsentSetKey) && store.getInt(kConsentSetKey) == value) return;
  store.setInt(kConsentSetKey, value);
  if (MobAdsNetwork* net = MobAdsNetwork::instance(engine()).get()) net->ConsentChanged();
}

KB_COMPONENT(AdConsentSetting) {
  t.field("toggle", &AdConsentSetting::toggle).op("SetConsent", &AdConsentSetting::SetConsent);
}

}  // namespace kb
