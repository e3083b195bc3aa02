/*
 * Passes a back press on to the bound event while the component is active and enabled.
 */
#include "platform/ui/back_action.h"

#include "platform/core/type_builder.h"

namespace kb {

void BackAction::back() {
  if (isActiveAndEnabled()) onBack.invoke();
}

KB_COMPONENT(BackAction) {
  t.field("onBack", &BackAction::onBack).op("back", &BackAction::back);
}

}  // namespace kb
