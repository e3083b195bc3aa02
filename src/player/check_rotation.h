// A marker that scene objects may carry; it has no settings and no behaviour.
#pragma once
#include "platform/core/component.h"

namespace kb {

class CheckRotation : public Component {};

}  // namespace kb
