/*
 * Registers Text's fields and the names of its alignment values with the type builder.
 */
#include "platform/ui/text.h"

#include "platform/core/type_builder.h"

namespace kb {

// The numbers equal the enumerators' own values, which overlayAlignment splits into column and
// row, so the row-by-row order must stay.
KB_ENUM(TextAlignment, {{"UpperLeft", 0},
                        {"UpperCenter", 1},
                        {"UpperRight", 2},
                        {"MiddleLeft", 3},
                        {"MiddleCenter", 4},
                        {"MiddleRight", 5},
                        {"LowerLeft", 6},
                        {"LowerCenter", 7},
                        {"LowerRight", 8}});

KB_COMPONENT(Text) {
  // A font size has to be positive to pass its check.
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize, fieldcheck::positive())
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace kb
