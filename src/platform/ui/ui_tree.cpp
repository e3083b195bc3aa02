#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <set>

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

bool hasCanvasAbove(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (enabledComponent<Canvas>(*p)) return true;
  return false;
}

struct Walker {
  std::vector<UiNode>& out;
  float screenHeight;
  std::set<const GameObject*> hidden;  // check marks of toggles that are off

  void visit(GameObject& o, int parentIndex, const LayoutBox& parentBox, UiNode inherited) {
    if (!o.activeSelf() || hidden.count(&o)) return;
    const UiWidgets w = widgetsOf(o);
    LayoutBox box = parentBox;
    if (parentIndex >= 0 && w.rect) {
      box = resolveRect(parentBox, *w.rect, inherited.scale);
      if (w.rect->shrinkToFit) {
        const float fit = fittingScale(parentBox, box, inherited.scale, w.rect->fitMargin);
        if (fit < inherited.scale) {
          inherited.scale = fit;
          box = resolveRect(parentBox, *w.rect, fit);
        }
        box = keepInside(parentBox, box);
      }
    }
    if (auto* g = w.group) {
      inherited.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      inherited.interactable = inherited.interactable && g->interactable;
      inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* t = w.toggle; t && !t->isOn && t->graphic) hidden.insert(t->graphic.get());
    if (w.slider) w.slider->updateVisuals();

    UiNode node = inherited;
    node.object = &o;
    node.widgets = w;
    node.parent = parentIndex;
    node.rect = toPixelRect(box, screenHeight);
    const int index = static_cast<int>(out.size());
    out.push_back(node);
    for (auto& child : std::vector(o.children())) visit(*child, index, box, inherited);
  }
};

}  // namespace

std::vector<UiNode> layoutInterface(const Engine& engine, glm::vec2 screen) {
  std::vector<std::pair<Canvas*, GameObject*>> roots;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = enabledComponent<Canvas>(o); c && !hasCanvasAbove(o)) roots.emplace_back(c, &o);
  });
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
    return a.first->sortOrder < b.first->sortOrder;
  });

  std::vector<UiNode> out;
  Walker walker{out, screen.y, {}};
  const LayoutBox full{glm::vec2(0.0f), screen};
  for (auto& [canvas, object] : roots) {
    UiNode base;
    base.scale = canvas->scaleWithShorterSide
                     ? canvasScaleByShorterSide(screen, canvas->referenceResolution)
                     : canvasScale(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
    walker.visit(*object, -1, full, base);
  }
  return out;
}

UiWidgets widgetsOf(const GameObject& o) {
  UiWidgets w;
  for (auto& c : o.components()) {
    Component* p = c.get();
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

int controlNodeFor(const std::vector<UiNode>& nodes, int index) {
  for (int i = index; i >= 0; i = nodes[i].parent)
    if (nodes[i].widgets.hasControl()) return i;
  return -1;
}

bool catchesPointer(const UiNode& node) {
  if (!node.blocksRaycasts) return false;
  const UiWidgets& w = node.widgets;
  if (w.image || w.text)
    return (w.image && w.image->raycastTarget) || (w.text && w.text->raycastTarget);
  return w.hasControl();
}

bool controlInteractable(const UiNode& node) {
  const UiWidgets& w = node.widgets;
  if (!node.interactable) return false;
  if (w.button && !w.button->interactable) return false;
  if (w.toggle && !w.toggle->interactable) return false;
  if (w.slider && !w.slider->interactable) return false;
  if (w.dial && !w.dial->interactable) return false;
  if (w.stick && !w.stick->interactable) return false;
  return true;
}

}  // namespace kb
