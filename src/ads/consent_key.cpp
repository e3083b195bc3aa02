/*
 * Fills in a missing consent answer with 1; a stored 0 stays 0.
 */
#include "ads/consent_key.h"

#include "platform/settings/settings.h"

namespace kb {

void storeConsentIfUnanswered(Settings& store) {
  if (!store.hasKey(kConsentSetKey)) store.setInt(kConsentSetKey, 1);
}

}  // namespace kb
