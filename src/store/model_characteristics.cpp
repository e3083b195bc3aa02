/*
 * Registers the record's fields and checks its ratings, returning text for the first one out of
 * range.
 */
#include "store/model_characteristics.h"

#include <string>

#include "platform/core/type_builder.h"

namespace kb {

std::string checkModel(const ModelCharacteristics& m) {
  // The range test is negated so that NaN, for which both comparisons are false, is rejected too.
  for (float r : {m.EngineRPM, m.Speed, m.Stability})
    if (!(r >= 0.0f && r <= 100.0f))
      return "a rating must lie in 0 to 100, got " + std::to_string(r);
  return {};
}

KB_RECORD(ModelCharacteristics) {
  t.field("EngineRPM", &ModelCharacteristics::EngineRPM)
      .field("Speed", &ModelCharacteristics::Speed)
      .field("Stability", &ModelCharacteristics::Stability)
      .field("Price", &ModelCharacteristics::Price)
      .field("itemPos", &ModelCharacteristics::itemPos);
}

}  // namespace kb
