/*
 * Checks a render-scale choice, saves it in the settings and passes the matching fixed scale to
 * the RenderSystem.
 */
#include "platform/render/scale_chooser.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_system.h"
#include "platform/settings/settings.h"

namespace kb {

float ScaleChooser::fixedScaleOf(int choice) {
  // Indexed by the choice, so 2 gives 0.75.
  constexpr float kScales[] = {0.0f, 0.5f, 0.75f, 1.0f};
  return choice >= 0 && choice < 4 ? kScales[choice] : 0.0f;
}

void ScaleChooser::SetScale(int choice) {
  if (choice < 0 || choice > 3) {
    engine().log().error("render scale " + std::to_string(choice) +
                         " is not one of 0 (automatic), 1 (half), 2 (three quarters), 3 (full)");
    // A refused choice leaves the saved setting and the scale in use untouched.
    return;
  }
  settingsOf(engine()).setInt(kKey, choice);
  engine().service<RenderSystem>().setFixedScale(fixedScaleOf(choice));
}

KB_COMPONENT(ScaleChooser) {
  t.op("SetScale", &ScaleChooser::SetScale);
}

}  // namespace kb
