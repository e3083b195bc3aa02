/*
 * Registers UiRect's fields by name, together with a check over the whole component that reports
 * anchors in the wrong order.
 */
#include "platform/ui/ui_rect.h"

#include "platform/core/type_builder.h"

namespace kb {

namespace {
// Anchors are fractions of the parent's rectangle, the lower corner first.
std::string checkAnchors(const UiRect& r) {
  // Equal anchors pass, as the defaults do. One bad axis is enough to fail: min (0.2, 0.9) with
  // max (0.8, 0.5) is refused for its y.
  if (r.anchorMin.x > r.anchorMax.x || r.anchorMin.y > r.anchorMax.y)
    return "anchorMin must not be above anchorMax";
  return {};
}
}  // namespace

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
      .field("portraitPosition", &UiRect::portraitPosition)
      .check(checkAnchors);
}

}  // namespace kb
