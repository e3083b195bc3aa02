#include "app/session_recorder.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/app_lifecycle.h"
#include "platform/ui/ui_system.h"

namespace kb {

SessionRecorder::SessionRecorder(Engine& engine, SessionHeader header) : engine_(engine) {
  session_.header = std::move(header);
  screenSize(engine_.service<RenderSystem>().framebufferSize());
  noteWindow();
  engine_.service<Input>().startRecording();
  // Which control each press landed on, so a replay on another screen presses that control.
  engine_.service<UiSystem>().setPressObserver([this](int pointer, const GameObject& control, glm::vec2 at) {
    if (!finished_) session_.presses.push_back({frames(), pointer, control.path(), at});
  });
  // Focus changes reach the game at once (it may pause), so they belong to the next frame.
  focusListener_ = engine_.service<AppLifecycle>().onFocusChanged([this](bool focused) {
    AppEvent e;
    e.frame = frames();
    e.kind = AppEvent::Kind::Focus;
    e.focused = focused;
    session_.app.push_back(e);
  });
}

SessionRecorder::~SessionRecorder() {
  stopListening();
}

void SessionRecorder::stopListening() {
  if (!observerCleared_) {
    engine_.service<UiSystem>().setPressObserver(nullptr);
    observerCleared_ = true;
  }
  if (focusListener_) engine_.service<AppLifecycle>().removeFocusListener(focusListener_);
  focusListener_ = 0;
}

void SessionRecorder::screenSize(glm::ivec2 size) {
  if (finished_ || size == screen_) return;
  screen_ = size;
  AppEvent e;
  e.frame = frames();
  e.kind = AppEvent::Kind::Screen;
  e.screen = size;
  session_.app.push_back(e);
}

void SessionRecorder::noteWindow() {
  const glm::vec2 size = engine_.service<Input>().screenSize();
  if (windows_.empty() || windows_.back().second != size) windows_.emplace_back(frames(), size);
}

void SessionRecorder::frameDone(float seconds) {
  if (finished_) return;
  session_.frameLengths.push_back(seconds);
  noteWindow();  // a resize handled during this frame applies from the next one
}

SessionRecording SessionRecorder::finish() {
  if (!finished_) {
    finished_ = true;
    stopListening();
    session_.input = engine_.service<Input>().stopRecording();
    // Positions as fractions of the window they were made in.
    std::size_t w = 0;
    for (RecordedEvent& r : session_.input) {
      while (w + 1 < windows_.size() && windows_[w + 1].first <= r.frame) ++w;
      InputRecording one{r};
      scalePositions(one, windows_[w].second, false);
      r = one.front();
    }
  }
  return session_;
}

}  // namespace kb
