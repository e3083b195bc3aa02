// A text widget: the string it shows and how it is set.
#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace kb {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 14;
  Color color = Color::rgb(0, 0, 0);
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool bold = false;
  bool raycastTarget = false;  // labels let the pointer through to the control beneath
};

}  // namespace kb
