/*
 * Registers the fields of both canvas components under the names scenes use; the components are
 * plain data, with no behaviour of their own here.
 */
#include "platform/ui/canvas.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(Canvas) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("sortOrder", &Canvas::sortOrder)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleWithShorterSide", &Canvas::scaleWithShorterSide);
}

KB_COMPONENT(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace kb
