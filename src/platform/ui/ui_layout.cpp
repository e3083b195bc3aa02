/*
 * Computes scales, boxes and hits from its arguments alone, with no state between calls. A canvas
 * scale comes first, resolveRect then places each child in its parent's box, and fittingScale and
 * keepInside correct a box that does not fit. toPixelRect flips the result to y-down pixels, the
 * space in which contains, topmostHit and sliderFraction work.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

namespace kb {

float canvasScale(glm::vec2 screen, glm::vec2 reference, float match) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // give 1 and -1, so match 0.5 yields scale 1, where a plain average would give 1.25.
  return std::exp2(glm::mix(byWidth, byHeight, std::clamp(match, 0.0f, 1.0f)));
}

float canvasScaleByShorterSide(glm::vec2 screen, glm::vec2 reference) {
  const float ref = std::min(reference.x, reference.y);
  const float side = std::min(screen.x, screen.y);
  if (ref <= 0.0f || side <= 0.0f) return 1.0f;
  return side / ref;
}

float fittingScale(const LayoutBox& parent, const LayoutBox& box, float scale, float margin) {
  // The margin is measured at the unshrunk scale. Parent width 400, margin 10 and scale 2 leave
  // 360; a box 500 wide then gives factor 0.72 and scale 1.44.
  const glm::vec2 room = parent.size() - glm::vec2(2.0f * margin * scale);
  const glm::vec2 size = box.size();
  float f = 1.0f;
  // Room can be negative when the margins exceed the parent; clamping it makes the scale 0 rather
  // than negative.
  if (size.x > room.x && size.x > 0.0f) f = std::min(f, std::max(room.x, 0.0f) / size.x);
  if (size.y > room.y && size.y > 0.0f) f = std::min(f, std::max(room.y, 0.0f) / size.y);
  return scale * f;
}

LayoutBox keepInside(const LayoutBox& parent, const LayoutBox& box) {
  glm::vec2 shift(0.0f);
  // Each axis is handled alone, and a box that fits can stick out on only one side of it, so the
  // second test never undoes the first.
  for (int a = 0; a < 2; ++a) {
    if (box.size()[a] > parent.size()[a]) continue;  // too big to move inside: leave centred
    if (box.min[a] < parent.min[a]) shift[a] = parent.min[a] - box.min[a];
    if (box.max[a] > parent.max[a]) shift[a] = parent.max[a] - box.max[a];
  }
  return LayoutBox{box.min + shift, box.max + shift};
}

LayoutBox resolveRect(const LayoutBox& parent, const UiRect& r, float scale, bool portraitScreen) {
  if (portraitScreen && r.portrait) {
    // The stretch of the usual anchors is kept in the size, so the box keeps its size.
    const glm::vec2 stretch = parent.size() * (r.anchorMax - r.anchorMin);
    // Both anchors become one point, so the lost stretch moves into sizeDelta, divided by scale
    // because it is multiplied again later. Stretch 500, sizeDelta 20 and scale 2 give 270, hence
    // 540 pixels, the same as 500 + 40.
    return resolveRect(parent,
                       RectPlacement{r.portraitAnchor, r.portraitAnchor, r.portraitPivot,
                                     r.portraitPosition, r.sizeDelta + stretch / scale},
                       scale);
  }
  return resolveRect(
      parent, RectPlacement{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta},
      scale);
}

LayoutBox resolveRect(const LayoutBox& parent, const RectPlacement& r, float scale) {
  const glm::vec2 ps = parent.size();
  const glm::vec2 anchorLo = parent.min + ps * r.anchorMin;
  const glm::vec2 anchorHi = parent.min + ps * r.anchorMax;
  // With both anchors at 0.5 in a parent from 0 to 1000, pivot 0.5, sizeDelta 100, position 50 and
  // scale 2, the size is 200, the pivot lands at 600 and the box spans 500 to 700.
  const glm::vec2 size = (anchorHi - anchorLo) + r.sizeDelta * scale;
  const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * r.pivot + r.anchoredPosition * scale;
  LayoutBox box;
  box.min = pivotAt - size * r.pivot;
  box.max = box.min + size;
  return box;
}

PixelRect toPixelRect(const LayoutBox& box, float screenHeight) {
  const glm::vec2 s = box.size();
  // The box's upper edge becomes y: on a screen 720 high, a box from 600 to 700 starts at pixel
  // 20.
  return PixelRect{box.min.x, screenHeight - box.max.y, s.x, s.y};
}

bool contains(const PixelRect& r, glm::vec2 p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

int topmostHit(const std::vector<HitCandidate>& rects, glm::vec2 point) {
  for (int i = static_cast<int>(rects.size()) - 1; i >= 0; --i)
    if (rects[i].catchesPointer && contains(rects[i].rect, point)) return i;
  return -1;
}

// Inverts the fill drawn by drawSlider: BottomToTop with y 100, height 200 and a point at 250
// gives 0.25. An empty rectangle gives 0, and a point beyond either end stays at that end.
float sliderFraction(const PixelRect& r, glm::vec2 p, SliderDirection direction) {
  float t = 0.0f;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = r.w > 0 ? (p.x - r.x) / r.w : 0.0f;
      break;
    case SliderDirection::RightToLeft:
      t = r.w > 0 ? (r.x + r.w - p.x) / r.w : 0.0f;
      break;
    case SliderDirection::BottomToTop:
      t = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0.0f;
      break;
    case SliderDirection::TopToBottom:
      t = r.h > 0 ? (p.y - r.y) / r.h : 0.0f;
      break;
  }
  return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace kb
