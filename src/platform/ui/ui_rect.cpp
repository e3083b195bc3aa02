/*
 * Binds UiRect's members to names in the component's type description; it computes no layout, and
 * a member added to the class gets a name only through an entry in this chain.
 */
#include "platform/ui/ui_rect.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(UiRect) {
  t.field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .field("sizeDelta", &UiRect::sizeDelta)
      .field("shrinkToFit", &UiRect::shrinkToFit)
      .field("fitMargin", &UiRect::fitMargin)
      .field("portrait", &UiRect::portrait)
      .field("portraitAnchor", &UiRect::portraitAnchor)
      .field("portraitPivot", &UiRect::portraitPivot)
      .field("portraitPosition", &UiRect::portraitPosition);
}

}  // namespace kb
