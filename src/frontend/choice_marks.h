// Settings controls that show their state at a glance: the drawing-quality buttons mark the
// chosen one, and a switch names its state ("ON" / "OFF") beside its tick, not by colour alone.
#pragma once
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace kb {

// A row of choice buttons (quality low to high, the render scale): the chosen one takes
// chosenColor and its label a tick. The choice is read from the setting `key`.
class QualityMarks : public Component {
 public:
  std::string key = "RenderQuality";
  std::vector<Ref<Image>> Buttons;
  std::vector<Ref<Text>> Labels;
  std::vector<std::string> Names;  // the labels' words: "LOW", "MEDIUM", "HIGH"
  Color chosenColor = Color::rgb(0.96f, 0.65f, 0.14f);
  Color otherColor = Color::rgb(0.13f, 0.2f, 0.27f);

  void onEnable() override;
  // Bound beside each button's SetQuality, with the same level.
  void Show(int level);

 private:
  int chosen() const;
};

// A switch's state in words beside it, rewritten only when the state changes.
class ToggleStateText : public Component {
 public:
  Ref<Toggle> toggle;
  Ref<Text> text;
  std::string onText = "ON";
  std::string offText = "OFF";

  void update() override;

 private:
  int shown_ = -1;
};

}  // namespace kb
