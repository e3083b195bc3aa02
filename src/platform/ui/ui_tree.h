// The interface as laid out for one screen size: every visible widget object of every active
// canvas in drawing order (canvases by sortOrder, parents before children, children in order).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/render_types.h"

namespace kb {

class Engine;

// The first enabled component of a type on an object: disabled widgets neither draw nor react.
template <class T>
T* enabledComponent(const GameObject& o) {
  for (auto* c : o.getComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

struct UiNode {
  GameObject* object = nullptr;
  int parent = -1;             // index of the parent node; -1 for a canvas root
  PixelRect rect;              // framebuffer pixels, origin top-left
  float scale = 1.0f;          // the canvas's pixels per reference unit
  float alpha = 1.0f;          // product of the canvas groups from the root down
  bool interactable = true;    // no canvas group above turns interaction off
  bool blocksRaycasts = true;  // no canvas group above hides the subtree from the pointer
};

// Lays out the interface. Sliders move their fill and handle anchors first, and the check
// mark of a toggle that is off is left out with its subtree.
std::vector<UiNode> layoutInterface(const Engine& engine, glm::vec2 screen);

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
