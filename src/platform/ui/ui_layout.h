// Pure layout maths of the interface: canvas scale, anchored rectangles and hit tests.
//
// Layout runs in screen pixels with the origin bottom-left and y up, as anchors are written
// (anchor (0,0) is the parent's lower-left corner); toPixelRect turns a box into the
// renderer's top-left, y-down space.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/render_types.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace kb {

struct LayoutBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
};

// Pixels per reference unit: the screen over the reference resolution, by width (match 0),
// by height (match 1) or a log-space blend between.
float canvasScale(glm::vec2 screen, glm::vec2 referenceResolution, float matchWidthOrHeight);

// Pixels per reference unit by the shorter sides: min(screen) over min(reference).
float canvasScaleByShorterSide(glm::vec2 screen, glm::vec2 referenceResolution);

// The scale at which a box laid out at `scale` fits inside `parent` less `margin` reference
// units a side: `scale` itself when it fits, smaller when it does not.
float fittingScale(const LayoutBox& parent, const LayoutBox& box, float scale, float margin);
// The box moved (not resized) as little as needed to lie inside `parent`, where it can.
LayoutBox keepInside(const LayoutBox& parent, const LayoutBox& box);

// A UiRect's placement as a plain value.
struct RectPlacement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

// A child's box from its parent's: anchors pick points of the parent, sizeDelta and
// anchoredPosition (reference units, times `scale`) grow and move it about its pivot.
LayoutBox resolveRect(const LayoutBox& parent, const RectPlacement& rect, float scale);
// `portraitScreen`: the screen is taller than wide, where a rect's portrait placement applies.
LayoutBox resolveRect(const LayoutBox& parent, const UiRect& rect, float scale,
                      bool portraitScreen = false);

PixelRect toPixelRect(const LayoutBox& box, float screenHeight);

// Inside, with the right and bottom edges excluded so neighbours never both claim a pixel.
bool contains(const PixelRect& rect, glm::vec2 point);

// Index of the last (topmost) rectangle holding the point among those that catch the
// pointer, or -1. `rects` are in drawing order.
struct HitCandidate {
  PixelRect rect;
  bool catchesPointer = true;
};
int topmostHit(const std::vector<HitCandidate>& rects, glm::vec2 point);

// How far along a slider's rectangle the point lies, 0..1 in the slider's direction.
float sliderFraction(const PixelRect& rect, glm::vec2 point, SliderDirection direction);

}  // namespace kb
