/*
 * Keeps an image's fill amount within 0..1, sizes its rectangle from the sprite, and registers its
 * fields and fill methods by name.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_rect.h"

namespace kb {

void Image::setFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

// Adds a UiRect when the object has none, so the size always has somewhere to go.
void Image::SetNativeSize() {
  auto* rect = gameObject().getComponent<UiRect>();
  if (!rect) rect = &gameObject().addComponent<UiRect>();
  rect->sizeDelta = sprite.size;
}

[[maybe_unused]] static const bool kbEnumImageFill = registerEnum<ImageFillMethod>(
    "FillMethod",
    {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});

// The fill amount is bound to the raw member, bypassing setFillAmount; onCreate clamps it.
KB_COMPONENT(Image) {
  t.field("sprite", &Image::sprite, fieldcheck::assetFile("sprites", ".png"))
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillMethod", &Image::fillMethod)
      .field("raycastTarget", &Image::raycastTarget)
      .field("rotation", &Image::rotation)
      .op("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace kb
