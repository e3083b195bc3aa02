/*
 * Registers SkipToEnd as an operation that a binding can call by name.
 */
#include "levelplay/typing_skip.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(TypingSkip) {
  t.op("SkipToEnd", &TypingSkip::SkipToEnd);
}

}  // namespace kb
