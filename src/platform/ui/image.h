// An image widget: a picture, its tint, how much of it is filled in (bars, radial timers) and
// how far it is turned (a steering wheel).
#pragma once
#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace kb {

// Named apart from the renderer's FillMethod (both live in kb); scenes still call it FillMethod.
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
 public:
  Sprite sprite;
  Color color;
  ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
  bool raycastTarget = true;  // catches the pointer (and hides what lies beneath)
  float rotation = 0.0f;      // degrees clockwise on screen, about the rectangle's centre

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  // Sizes the widget's rectangle on this object to the picture's own size.
  void SetNativeSize();
  void onCreate() override { setFillAmount(fillAmount_); }

  // Registration reads the designer-set fill amount through this member.
  float fillAmount_ = 1.0f;
};

}  // namespace kb
