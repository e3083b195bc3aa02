#include "app/app_hooks.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace kb {

// The interface (UiSystem::buildOverlay) and input (Input::handleSdlEvent, UiSystem pointer
// calls) services plug in here; until they do, frames have no overlay and events go no further.
void connectOverlay(Engine& engine) {
  engine.service<RenderSystem>().setOverlaySource(nullptr);
}

AppHooks makeAppHooks(Engine&) {
  return AppHooks{};
}

}  // namespace kb
