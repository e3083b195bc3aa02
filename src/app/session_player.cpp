#include "app/session_player.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/app_lifecycle.h"

namespace kb {

SessionPlayer::SessionPlayer(Engine& engine, SessionRecording session)
    : engine_(engine), session_(std::move(session)) {
  engine_.service<Input>().startReplay(session_.input);
}

float SessionPlayer::beginFrame() {
  const long frame = static_cast<long>(next_);
  auto& app = session_.app;
  for (; nextApp_ < app.size() && app[nextApp_].frame <= frame; ++nextApp_) {
    const AppEvent& e = app[nextApp_];
    if (e.kind == AppEvent::Kind::Focus)
      engine_.service<AppLifecycle>().setFocused(e.focused);
    else
      engine_.service<RenderSystem>().setFramebufferSize(e.screen);
  }
  return session_.frameLengths[next_++];
}

}  // namespace kb
