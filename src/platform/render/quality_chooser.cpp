/*
 * Checks a drawing-quality level, stores it in the settings and hands the matching preset to the
 * running renderer.
 */
#include "platform/render/quality_chooser.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"

namespace kb {

void QualityChooser::SetQuality(int level) {
  // An unknown level is logged and changes neither the setting nor the renderer.
  if (level < 0 || level > 2) {
    engine().log().error("drawing quality " + std::to_string(level) +
                         " is not one of 0 (low), 1 (medium), 2 (high)");
    return;
  }
  settingsOf(engine()).setInt(kKey, level);
  // There may be no renderer; the choice is then only stored.
  if (Renderer* r = engine().service<RenderSystem>().renderer())
    r->setQuality(r->preset(static_cast<QualityLevel>(level)));
}

KB_COMPONENT(QualityChooser) {
  t.op("SetQuality", &QualityChooser::SetQuality);
}

}  // namespace kb
