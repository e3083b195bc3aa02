/*
 * Replays a recording against a running engine, one beginFrame call per engine step. The first
 * call turns the stored 0..1 positions into pixels of this run's window. Each call then injects
 * the input due by that frame, applies the focus and size events due by it and returns the frame's
 * length. Cursors that move forward over lists in frame order pick out what is due, so a player
 * runs through its session once.
 */
#include "app/session_player.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/app_lifecycle.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace kb {

SessionPlayer::SessionPlayer(Engine& engine, SessionRecording session, bool recordedScreen)
    : engine_(engine), session_(std::move(session)), recordedScreen_(recordedScreen) {}

// At the first frame, when the window (if any) is open and the input knows its size.
void SessionPlayer::startInput() {
  // A copy, so session() still returns the positions as fractions.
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
  input_ = std::move(input);
  // Stable, so a down and an up within one frame keep their recorded order.
  std::stable_sort(input_.begin(), input_.end(),
                   [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
}

void SessionPlayer::feedInput(long frame) {
  auto& in = engine_.service<Input>();
  auto& ui = engine_.service<UiSystem>();
  // Interface pixels are framebuffer pixels; events are in the input's window pixels.
  const glm::vec2 fb = glm::vec2(engine_.service<RenderSystem>().framebufferSize());
  const glm::vec2 window = in.screenSize();
  const glm::vec2 toWindow = fb.x > 0 && fb.y > 0 && window.x > 0 ? window / fb : glm::vec2(1.0f);
  if (fb.x > 0 && fb.y > 0) ui.setScreenSize(fb);
  for (; nextInput_ < input_.size() && input_[nextInput_].frame <= frame; ++nextInput_) {
    InputEvent e = input_[nextInput_].event;
    int pointer = -1;
    bool press = false, release = false;
    if (e.kind == InputEvent::Kind::Pointer && e.button <= 0) {
      pointer = 0;
      press = e.button == 0 && e.down;
      release = e.button == 0 && !e.down;
    } else if (e.kind == InputEvent::Kind::Touch) {
      pointer = 1 + e.touchId;
      press = e.phase == TouchPhase::Began;
      release = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    }
    if (press) {
      // A press whose release never came must not pass its shift on to this one.
      shift_.erase(pointer);
      const auto& presses = session_.presses;
      while (nextPress_ < presses.size() && presses[nextPress_].frame < frame) ++nextPress_;
      for (std::size_t p = nextPress_; p < presses.size() && presses[p].frame == frame; ++p)
        if (presses[p].pointer == pointer) {
          // With a 2560x1440 framebuffer and a 1280x720 window toWindow is 0.5: a control point at
          // (800, 400) becomes (400, 200), and a press recorded at (380, 210) gets the shift (20,
          // -10). Without a point the press stays where it was recorded.
          if (auto at = ui.pointOn(presses[p].control, presses[p].at))
            shift_[pointer] = *at * toWindow - e.position;
          break;
        }
    }
    if (pointer >= 0)
      if (auto it = shift_.find(pointer); it != shift_.end()) e.position += it->second;
    // Dropped after the shift was applied, so drags and the release move along with their press.
    if (release) shift_.erase(pointer);
    in.inject(e);
  }
}

float SessionPlayer::beginFrame() {
  if (next_ == 0) startInput();
  const long frame = static_cast<long>(next_);
  feedInput(frame);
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
