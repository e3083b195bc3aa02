/*
 * Flattens the active canvases into a list of nodes in drawing order, each with its pixel
 * rectangle, scale and inherited group state. layoutInterface sorts the root canvases and Walker
 * descends from each one, placing a parent before its children. Parents are stored as indices into
 * that list, which lets controlNodeFor climb from a label to its control. The remaining functions
 * answer, for a single node, which widgets it carries and whether it takes input.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_dial.h"
#include "platform/ui/drag_stick.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"

namespace kb {

namespace {

// Starts at the parent, so a canvas does not count itself. Nested canvases are walked as part of
// the outer one, not as roots of their own.
bool hasCanvasAbove(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (enabledComponent<Canvas>(*p)) return true;
  return false;
}

struct Walker {
  std::vector<UiNode>& out;
  float screenHeight;
  bool portrait;  // taller than wide
  std::vector<const GameObject*>& hidden;

  bool isHidden(const GameObject& o) const {
    return std::find(hidden.begin(), hidden.end(), &o) != hidden.end();
  }

  // `inherited` is passed by value: scale, alpha and group flags changed here reach this object's
  // subtree but not its siblings.
  void visit(GameObject& o, int parentIndex, const LayoutBox& parentBox, UiNode inherited) {
    // Leaving here skips the whole subtree.
    if (!o.activeSelf() || isHidden(o)) return;
    const UiWidgets w = widgetsOf(o);
    LayoutBox box = parentBox;
    // A root canvas fills the available area even if it has a UiRect, and an object without one
    // takes its parent's box unchanged.
    if (parentIndex >= 0 && w.rect) {
      box = resolveRect(parentBox, *w.rect, inherited.scale, portrait);
      if (w.rect->shrinkToFit) {
        const float fit = fittingScale(parentBox, box, inherited.scale, w.rect->fitMargin);
        // The box is resolved again because its size depends on the scale; storing the smaller
        // scale shrinks the children with it.
        if (fit < inherited.scale) {
          inherited.scale = fit;
          box = resolveRect(parentBox, *w.rect, fit, portrait);
        }
        box = keepInside(parentBox, box);
      }
    }
    if (auto* g = w.group) {
      // Group effects accumulate: alpha 0.5 inside alpha 0.5 gives 0.25, and a child group cannot
      // restore interaction that an outer one turned off.
      inherited.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      inherited.interactable = inherited.interactable && g->interactable;
      inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    // Noted before the children are visited, so a check mark below the toggle is skipped in this
    // same walk.
    if (auto* t = w.toggle; t && !t->isOn && t->graphic) hidden.push_back(t->graphic.get());
    // Also before the children, so changes it makes to them show in this pass.
    if (w.slider) w.slider->updateVisuals();

    UiNode node = inherited;
    node.object = &o;
    node.widgets = w;
    node.parent = parentIndex;
    node.rect = toPixelRect(box, screenHeight);
    // Taken before the push, so it is this node's own index, which the children store as their
    // parent.
    const int index = static_cast<int>(out.size());
    out.push_back(node);
    // By index and holding each child: laying out changes no tree, but a slider's visuals may.
    const auto& kids = o.children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
      std::shared_ptr<GameObject> child = kids[i];
      visit(*child, index, box, inherited);
    }
  }
};

}  // namespace

void layoutInterface(Engine& engine, glm::vec2 screen, std::vector<UiNode>& out,
                     LayoutScratch& scratch, float topInset) {
  out.clear();
  auto& roots = scratch.roots;
  roots.clear();
  engine.forEachActive<Canvas>([&](Canvas* c) {
    GameObject& o = c->gameObject();
    // The comparison with c enters an object once even if it carries several enabled canvases.
    if (enabledComponent<Canvas>(o) == c && !hasCanvasAbove(o)) roots.emplace_back(c, &o);
  });
  // Insertion sort: stable, and no scratch buffer.
  for (std::size_t i = 1; i < roots.size(); ++i)
    for (std::size_t j = i; j > 0 && roots[j].first->sortOrder < roots[j - 1].first->sortOrder; --j)
      std::swap(roots[j], roots[j - 1]);

  // Hiding lasts for one pass: a mark returns once its toggle is on again.
  scratch.hidden.clear();
  // Orientation and the y flip use the full screen, not the height left under the inset. With
  // height 720 and inset 60 the area's top is at 660, which becomes pixel 60, just below the
  // strip.
  Walker walker{out, screen.y, screen.y > screen.x, scratch.hidden};
  // Layout's y runs up: the free strip comes off the top of the box.
  const glm::vec2 room(screen.x, std::max(screen.y - std::clamp(topInset, 0.0f, screen.y * 0.5f), 1.0f));
  // The inset takes at most half the screen height, and at least one pixel of height remains.
  const LayoutBox full{glm::vec2(0.0f), room};
  for (auto& [canvas, object] : roots) {
    UiNode base;
    // Scaled from the remaining room, so an inset can shrink the interface as well as move it
    // down.
    base.scale = canvas->scaleWithShorterSide
                     ? canvasScaleByShorterSide(room, canvas->referenceResolution)
                     : canvasScale(room, canvas->referenceResolution, canvas->matchWidthOrHeight);
    walker.visit(*object, -1, full, base);
  }
}

std::vector<UiNode> layoutInterface(Engine& engine, glm::vec2 screen, float topInset) {
  // Uses its own buffers, so a caller can lay out without disturbing a node list kept elsewhere.
  std::vector<UiNode> out;
  LayoutScratch scratch;
  layoutInterface(engine, screen, out, scratch, topInset);
  return out;
}

UiWidgets widgetsOf(const GameObject& o) {
  UiWidgets w;
  for (auto& c : o.components()) {
    Component* p = c.get();
    // A disabled component fills no slot, so it neither draws, places nor takes input through the
    // node.
    if (!p->enabled()) continue;
    // Each component fills the first empty slot it fits; later ones of a kind are ignored.
    if (!w.rect && (w.rect = dynamic_cast<UiRect*>(p))) continue;
    if (!w.image && (w.image = dynamic_cast<Image*>(p))) continue;
    if (!w.text && (w.text = dynamic_cast<Text*>(p))) continue;
    if (!w.button && (w.button = dynamic_cast<Button*>(p))) continue;
    if (!w.group && (w.group = dynamic_cast<CanvasGroup*>(p))) continue;
    if (!w.toggle && (w.toggle = dynamic_cast<Toggle*>(p))) continue;
    if (!w.slider && (w.slider = dynamic_cast<Slider*>(p))) continue;
    if (!w.pointerEvents && (w.pointerEvents = dynamic_cast<PointerEvents*>(p))) continue;
    if (!w.dial && (w.dial = dynamic_cast<DragDial*>(p))) continue;
    if (!w.stick) w.stick = dynamic_cast<DragStick*>(p);
  }
  return w;
}

// The search includes the starting node. With canvas 0, button 1 and label 2 below the button,
// index 2 gives 1.
int controlNodeFor(const std::vector<UiNode>& nodes, int index) {
  for (int i = index; i >= 0; i = nodes[i].parent)
    if (nodes[i].widgets.hasControl()) return i;
  return -1;
}

bool catchesPointer(const UiNode& node) {
  if (!node.blocksRaycasts) return false;
  const UiWidgets& w = node.widgets;
  // Where there is an image or text, their raycastTarget flags alone decide, even on a control. A
  // node with neither catches the pointer only if it is a control.
  if (w.image || w.text)
    return (w.image && w.image->raycastTarget) || (w.text && w.text->raycastTarget);
  return w.hasControl();
}

bool controlInteractable(const UiNode& node) {
  const UiWidgets& w = node.widgets;
  // Already combines the groups above, so only the node's own widgets remain to be asked; one
  // refusal among them is enough.
  if (!node.interactable) return false;
  if (w.button && !w.button->interactable) return false;
  if (w.toggle && !w.toggle->interactable) return false;
  if (w.slider && !w.slider->interactable) return false;
  if (w.dial && !w.dial->interactable) return false;
  if (w.stick && !w.stick->interactable) return false;
  return true;
}

}  // namespace kb
