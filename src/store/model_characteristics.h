// One car of the showroom: its three ratings (0 to 100), its price and where it stands.
#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/record.h"

namespace kb {

struct ModelCharacteristics : Record {
  float EngineRPM = 0.0f;
  float Speed = 0.0f;
  float Stability = 0.0f;
  int Price = 0;
  glm::vec3 itemPos{0.0f};
};

// Empty when the record is usable; else what is wrong with it (a rating outside 0 to 100, a
// negative price).
std::string checkModel(const ModelCharacteristics& m);

}  // namespace kb
