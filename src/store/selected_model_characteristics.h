// One model of the model selection screen: where it stands in the showroom.
#pragma once
#include <glm/vec3.hpp>

#include "platform/core/record.h"

namespace kb {

struct SelectedModelCharacteristics : Record {
  glm::vec3 itemPos{0.0f};
};

}  // namespace kb
