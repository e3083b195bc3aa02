/*
 * Keeps settings controls in step with what they stand for. A row of buttons is repainted when it
 * is enabled or when Show is called, while a switch's label is checked on each update and
 * rewritten on a change.
 */
#include "frontend/choice_marks.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/quality_chooser.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"

namespace kb {

// The stored choice; for quality, else what the renderer draws with now (its own default),
// else medium; for anything else, the first choice.
int QualityMarks::chosen() const {
  Settings& s = settingsOf(engine());
  // The stored number is returned without a range check; one outside the row leaves no button
  // marked.
  if (s.hasKey(key)) return s.getInt(key);
  if (key != QualityChooser::kKey) return 0;
  if (RenderSystem* rs = engine().findService<RenderSystem>())
    if (Renderer* r = rs->renderer()) return static_cast<int>(r->quality().level);
  return 1;
}

void QualityMarks::onEnable() {
  Show(chosen());
}

void QualityMarks::Show(int level) {
  // Labels and Names may be shorter than Buttons; missing entries are skipped. The text is rebuilt
  // from Names each time, so ticks do not pile up.
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    const bool on = static_cast<int>(i) == level;
    if (Image* b = Buttons[i].get()) b->color = on ? chosenColor : otherColor;
    if (i < Labels.size() && i < Names.size())
      if (Text* t = Labels[i].get()) {
        t->text = on ? "\xE2\x9C\x93 " + Names[i] : Names[i];  // a tick before the chosen one
        t->color = on ? Color::rgb(0.05f, 0.07f, 0.1f) : Color::rgb(1.0f, 1.0f, 1.0f);
      }
  }
}

void ToggleStateText::update() {
  const Toggle* t = toggle.get();
  Text* label = text.get();
  if (!t || !label) return;
  const int on = t->isOn ? 1 : 0;
  // shown_ starts at -1, so the first update with both references set writes the text whatever the
  // state.
  if (on == shown_) return;
  shown_ = on;
  label->text = on ? onText : offText;
}

KB_COMPONENT(QualityMarks) {
  t.field("key", &QualityMarks::key)
      .field("Buttons", &QualityMarks::Buttons)
      .field("Labels", &QualityMarks::Labels)
      .field("Names", &QualityMarks::Names)
      .field("chosenColor", &QualityMarks::chosenColor)
      .field("otherColor", &QualityMarks::otherColor)
      .op("Show", &QualityMarks::Show);
}

KB_COMPONENT(ToggleStateText) {
  t.field("toggle", &ToggleStateText::toggle)
      .field("text", &ToggleStateText::text)
      .field("onText", &ToggleStateText::onText)
      .field("offText", &ToggleStateText::offText);
}

}  // namespace kb
