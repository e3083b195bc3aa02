#include "platform/render/render_settings.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(RenderSettings) {
  t.field("ambientColor", &RenderSettings::ambientColor)
      .field("skyColor", &RenderSettings::skyColor)
      .field("backgroundColor", &RenderSettings::backgroundColor);
}

}  // namespace kb
