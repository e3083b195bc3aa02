// The interface as laid out for one screen size: every visible widget object of every active
// canvas in drawing order (canvases by sortOrder, parents before children, children in order).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/render_types.h"

namespace kb {

class Engine;
class UiRect;
class CanvasGroup;
class Image;
class Text;
class Button;
class Toggle;
class Slider;
class PointerEvents;
class DragDial;
class DragStick;

// The first enabled component of a type on an object: disabled widgets neither draw nor react.
template <class T>
T* enabledComponent(const GameObject& o) {
  for (auto& c : o.components())  // no list built: this runs for every widget every frame
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

// The enabled widget components of one object, looked up once per layout (type checks are the
// bulk of the cost of a busy screen).
struct UiWidgets {
  UiRect* rect = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
  PointerEvents* pointerEvents = nullptr;
  DragDial* dial = nullptr;
  DragStick* stick = nullptr;
  bool hasControl() const { return button || toggle || slider || pointerEvents || dial || stick; }
};
UiWidgets widgetsOf(const GameObject& object);

// One widget object as laid out. Its pointers hold for the frame they were made in.
struct UiNode {
  GameObject* object = nullptr;
  UiWidgets widgets;
  int parent = -1;             // index of the parent node; -1 for a canvas root
  PixelRect rect;              // framebuffer pixels, origin top-left
  float scale = 1.0f;          // the canvas's pixels per reference unit
  float alpha = 1.0f;          // product of the canvas groups from the root down
  bool interactable = true;    // no canvas group above turns interaction off
  bool blocksRaycasts = true;  // no canvas group above hides the subtree from the pointer
};

// Working space of a layout, kept between frames so laying out allocates nothing.
struct LayoutScratch {
  std::vector<std::pair<class Canvas*, GameObject*>> roots;
  std::vector<const GameObject*> hidden;  // check marks of toggles that are off
};

// Lays out the interface into `out` (replacing what it held). Sliders move their fill and
// handle anchors first, and the check mark of a toggle that is off is left out with its subtree.
// `topInset` pixels at the top of the screen are kept free (a strip drawn over the interface,
// such as an advertising banner): every canvas lays out in the screen below them.
void layoutInterface(Engine& engine, glm::vec2 screen, std::vector<UiNode>& out,
                     LayoutScratch& scratch, float topInset = 0.0f);
std::vector<UiNode> layoutInterface(Engine& engine, glm::vec2 screen, float topInset = 0.0f);

// The nearest node at or above `index` whose object carries a control (Button, Toggle,
// Slider or PointerEvents), or -1: a press on a button's label is a press on the button.
int controlNodeFor(const std::vector<UiNode>& nodes, int index);

// Whether the node's object catches the pointer: an Image or Text with raycastTarget, or a
// control without any graphic of its own; and no canvas group above blocks it.
bool catchesPointer(const UiNode& node);

// Whether the node's controls react: no canvas group above and none of its own Button,
// Toggle or Slider has interaction turned off.
bool controlInteractable(const UiNode& node);

}  // namespace kb
