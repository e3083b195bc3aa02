#include "app/session_player.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/app_lifecycle.h"

namespace kb {

SessionPlayer::SessionPlayer(Engine& engine, SessionRecording session, bool recordedScreen)
    : engine_(engine), session_(std::move(session)), recordedScreen_(recordedScreen) {}

// At the first frame, when the window (if any) is open and the input knows its size.
void SessionPlayer::startInput() {
  InputRecording input = session_.input;
  auto& in = engine_.service<Input>();
  glm::vec2 window = in.screenSize();
  // Headless there is no window: the input's size is the recorded drawing size.
  if (recordedScreen_)
    for (const AppEvent& e : session_.app)
      if (e.kind == AppEvent::Kind::Screen) {
        window = glm::vec2(e.screen);
        in.setScreenSize(window);
        break;
      }
  scalePositions(input, window, true);
  in.startReplay(std::move(input));
}

float SessionPlayer::beginFrame() {
  if (next_ == 0) startInput();
  const long frame = static_cast<long>(next_);
  auto& app = session_.app;
  for (; nextApp_ < app.size() && app[nextApp_].frame <= frame; ++nextApp_) {
    const AppEvent& e = app[nextApp_];
    if (e.kind == AppEvent::Kind::Focus)
      engine_.service<AppLifecycle>().setFocused(e.focused);
    else if (recordedScreen_) {
      engine_.service<RenderSystem>().setFramebufferSize(e.screen);
      engine_.service<Input>().setScreenSize(glm::vec2(e.screen));
    }
  }
  return session_.frameLengths[next_++];
}

}  // namespace kb
