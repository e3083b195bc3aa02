/*
 * Turns one laid-out node into overlay items, appended in drawing order: image, then slider or
 * toggle parts, then text. drawWidget works out one tint from the node's alpha and the control's
 * state for the image and control parts, while text takes the alpha alone. Items that would be
 * invisible are left out.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace kb {

namespace {

OverlayFill overlayFill(const Image& image) {
  OverlayFill fill;
  switch (image.fillMethod) {
    case ImageFillMethod::Horizontal:
      fill.method = FillMethod::Horizontal;
      break;
    case ImageFillMethod::Vertical:
      fill.method = FillMethod::Vertical;
      break;
    // The renderer knows one radial fill, a full turn clockwise from the top.
    case ImageFillMethod::Radial90:
    case ImageFillMethod::Radial180:
    case ImageFillMethod::Radial360:
      fill.method = FillMethod::Radial;
      break;
  }
  fill.amount = image.fillAmount();
  return fill;
}

void pushRect(std::vector<OverlayItem>& out, const PixelRect& rect, glm::vec4 colour) {
  // Nothing is added for an empty or fully transparent rectangle, so a slider at 0 gets no fill
  // item.
  if (colour.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
  OverlayRect r;
  r.rect = rect;
  r.colour = colour;
  out.emplace_back(r);
}

// A flat track with the filled part and a square handle at the value.
void drawSlider(const UiNode& node, const Slider& s, bool hasImage, glm::vec4 tint,
                const WidgetLook& look, std::vector<OverlayItem>& out) {
  const PixelRect& r = node.rect;
  const float t = s.normalizedValue();
  const bool vertical =
      s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  // With an Image on the same object, that picture, already appended by drawWidget, serves as the
  // track.
  if (!hasImage) pushRect(out, r, look.track * tint);
  PixelRect fill = r, handle = r;
  switch (s.direction) {
    case SliderDirection::LeftToRight:
      fill.w = r.w * t;
      break;
    case SliderDirection::RightToLeft:
      fill.w = r.w * t;
      // The fill grows leftwards from the right edge: x 100, width 200 and t 0.25 give a fill 50
      // wide at x 250.
      fill.x = r.x + r.w - fill.w;
      break;
    case SliderDirection::BottomToTop:
      fill.h = r.h * t;
      // y runs downwards, so filling from the bottom moves the top edge: y 10, height 100 and t
      // 0.3 give a fill 30 high at y 80.
      fill.y = r.y + r.h - fill.h;
      break;
    case SliderDirection::TopToBottom:
      fill.h = r.h * t;
      break;
  }
  pushRect(out, fill, look.fill * tint);
  // The handle is a square as wide as the bar is thick, centred on the fill's moving edge, so at
  // either end of the range half of it lies outside the node's rectangle.
  const float side = vertical ? r.w : r.h;
  if (vertical) {
    const float at = s.direction == SliderDirection::BottomToTop ? fill.y : fill.y + fill.h;
    handle = PixelRect{r.x, at - side * 0.5f, r.w, side};
  } else {
    const float at = s.direction == SliderDirection::LeftToRight ? fill.x + fill.w : fill.x;
    handle = PixelRect{at - side * 0.5f, r.y, side, r.h};
  }
  pushRect(out, handle, look.handle * tint);
}

// A box with a square mark while on.
void drawToggle(const UiNode& node, bool on, bool hasImage, glm::vec4 tint, const WidgetLook& look,
                std::vector<OverlayItem>& out) {
  const PixelRect& r = node.rect;
  if (!hasImage) pushRect(out, r, look.checkBox * tint);
  if (!on) return;
  // A quarter of the shorter side is left free all round: a 40 by 20 box gets a 30 by 10 mark.
  const float inset = std::min(r.w, r.h) * 0.25f;
  pushRect(out, PixelRect{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset},
           look.checkMark * tint);
}

}  // namespace

std::pair<HAlign, VAlign> overlayAlignment(TextAlignment a) {
  // Column is the remainder by 3 and row the quotient: MiddleRight is 5, giving column 2 (Right)
  // and row 1 (Middle).
  const int i = static_cast<int>(a);
  static constexpr HAlign h[3] = {HAlign::Left, HAlign::Centre, HAlign::Right};
  static constexpr VAlign v[3] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
  return {h[i % 3], v[i / 3]};
}

void drawWidget(const UiNode& node, WidgetState state, const WidgetLook& look,
                const SpriteTextureResolver& textures, std::vector<OverlayItem>& out,
                OverlayTexts* texts) {
  const UiWidgets& w = node.widgets;
  const bool isControl = w.button || w.toggle || w.slider;
  glm::vec4 tint(1.0f, 1.0f, 1.0f, node.alpha);
  // Unavailable wins over pressed, and plain images and labels take neither tint.
  if (isControl && !state.interactable)
    tint *= look.disabledTint;
  else if (isControl && state.pressed)
    tint *= look.pressedTint;

  const Image* image = w.image;
  if (image) {
    OverlayRect r;
    r.rect = node.rect;
    r.colour = image->color.vec() * image->sprite.color.vec() * tint;
    if (textures && !image->sprite.empty()) r.texture = textures(image->sprite);
    r.fill = overlayFill(*image);
    r.rotation = image->rotation;
    if (r.colour.a > 0.0f && r.fill.amount > 0.0f) out.emplace_back(r);
  }
  // One assigned child is enough to turn off the slider's own drawing, track included.
  if (auto* s = w.slider; s && !s->fillRect && !s->handleRect)
    drawSlider(node, *s, image != nullptr, tint, look, out);
  if (auto* t = w.toggle; t && !t->graphic)
    drawToggle(node, t->isOn, image != nullptr, tint, look, out);

  if (auto* text = w.text; text && !text->text.empty()) {
    OverlayText t;
    if (texts) t.text = texts->take();
    // Assigning into the taken buffer lets its existing capacity be reused.
    t.text.assign(text->text);
    t.rect = node.rect;
    t.fontSize = static_cast<float>(text->fontSize) * node.scale;
    t.bold = text->bold;
    // The label keeps its colour when its control is pressed or unavailable.
    t.colour = text->color.vec() * glm::vec4(1.0f, 1.0f, 1.0f, node.alpha);
    std::tie(t.hAlign, t.vAlign) = overlayAlignment(text->alignment);
    t.wrap = true;
    if (t.colour.a > 0.0f) out.emplace_back(std::move(t));
  }
}

}  // namespace kb
