/*
 * Registers the marker component with no fields or operations to bind.
 */
#include "player/check_rotation.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(CheckRotation) {}

}  // namespace kb
