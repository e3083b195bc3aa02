/*
 * On creation shows the item at the stored EquipeItem index and hides the others; an empty list
 * skips the settings lookup altogether.
 */
#include "store/player_item.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"
#include "store/store_common.h"

namespace kb {

void PlayerItem::onCreate() {
  const int n = static_cast<int>(items.size());
  const int chosen = n > 0 ? storedIndex(settingsOf(engine()), log(), keys::EquipeItem, n) : -1;
  for (int i = 0; i < n; ++i) setShown(items[i], i == chosen);
}

KB_COMPONENT(PlayerItem) {
  t.field("items", &PlayerItem::items);
}

}  // namespace kb
