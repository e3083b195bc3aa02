// Interface cost per frame: laying out and drawing a busy screen of about 150 widgets
// (buttons with labels, sliders, filled bars, toggles under canvas groups), and routing one
// press and release through it.
#include <benchmark/benchmark.h>

#include "app/systems.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace kb;

// Both anchors meet in one point, so sizeDelta is the full size of the rectangle. The rectangle is
// returned so that a caller can spread the anchors afterwards.
UiRect& place(GameObject& o, glm::vec2 anchor, glm::vec2 size) {
  auto& r = o.addComponent<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.sizeDelta = size;
  return r;
}

// 10 panels, each a group with a background, 5 labelled buttons, 2 sliders, a bar and a toggle:
// 15 widget objects a panel.
void buildScreen(Engine& e) {
  GameObject& root = e.createObject("Canvas");
  root.addComponent<Canvas>();
  for (int p = 0; p < 10; ++p) {
    GameObject& panel = e.createObject("Panel", &root);
    // Panel anchors run from 0.1 to 0.82 across the canvas in steps of 0.08.
    place(panel, {0.1f + 0.08f * p, 0.5f}, {120, 600});
    panel.addComponent<CanvasGroup>().alpha = 0.9f;
    panel.addComponent<Image>().color = Color::rgb(0.1f, 0.1f, 0.1f);
    for (int b = 0; b < 5; ++b) {
      GameObject& button = e.createObject("Button", &panel);
      place(button, {0.5f, 0.9f - 0.1f * b}, {100, 40});
      button.addComponent<Image>();
      button.addComponent<Button>();
      GameObject& label = e.createObject("Label", &button);
      auto& r = place(label, {0, 0}, {0, 0});
      // With anchors from 0 to 1 and a zero sizeDelta, the label stretches over its whole button.
      r.anchorMax = glm::vec2(1.0f);
      label.addComponent<Text>().text = "Button " + std::to_string(b);
    }
    for (int s = 0; s < 2; ++s) {
      GameObject& slider = e.createObject("Slider", &panel);
      place(slider, {0.5f, 0.35f - 0.08f * s}, {100, 16});
      slider.addComponent<Slider>().setValue(0.3f);
    }
    GameObject& bar = e.createObject("Bar", &panel);
    place(bar, {0.5f, 0.15f}, {100, 10});
    bar.addComponent<Image>().setFillAmount(0.6f);
    GameObject& toggle = e.createObject("Toggle", &panel);
    place(toggle, {0.5f, 0.05f}, {24, 24});
    toggle.addComponent<Toggle>();
  }
}

// The engine and the screen are built once, outside the timed loop. Clearing the vector keeps its
// capacity, so passes after the first do not pay for growing it.
void BM_BuildOverlay(benchmark::State& state) {
  Engine e;
  installSystems(e);
  buildScreen(e);
  auto& ui = e.service<UiSystem>();
  std::vector<OverlayItem> out;
  for (auto _ : state) {
    out.clear();
    ui.buildOverlay({1280, 720}, nullptr, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Read after timing has ended, so the extra layout call is not measured; the item count is that
  // of the last pass.
  state.counters["items"] = static_cast<double>(out.size());
  state.counters["widgets"] = static_cast<double>(ui.layout().size());
}
BENCHMARK(BM_BuildOverlay);

void BM_PressAndRelease(benchmark::State& state) {
  Engine e;
  installSystems(e);
  buildScreen(e);
  auto& ui = e.service<UiSystem>();
  // Nothing is drawn in this benchmark, so the size is set by hand, and before layout() is read
  // for a button's position.
  ui.setScreenSize({1280, 720});
  glm::vec2 onAButton(640, 360);
  for (const UiNode& n : ui.layout())
    if (n.object->name == "Button") {
      // A point 5 units in from the corner of the first button found; the screen centre stands in
      // when the layout holds none.
      onAButton = {n.rect.x + 5, n.rect.y + 5};
      break;
    }
  for (auto _ : state) {
    ui.pointerDown(onAButton, 0);
    ui.pointerUp(onAButton, 0);
    // Dispatching inside the loop makes it part of the measured cost, together with the press and
    // the release.
    ui.dispatchPending();
  }
}
BENCHMARK(BM_PressAndRelease);

}  // namespace

BENCHMARK_MAIN();
