#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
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
    LayoutBox box = parentBox;
    if (parentIndex >= 0)
      if (auto* r = enabledComponent<UiRect>(o)) box = resolveRect(parentBox, *r, inherited.scale);
    if (auto* g = enabledComponent<CanvasGroup>(o)) {
      inherited.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      inherited.interactable = inherited.interactable && g->interactable;
      inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* t = enabledComponent<Toggle>(o); t && !t->isOn && t->graphic)
      hidden.insert(t->graphic.get());
    if (auto* s = enabledComponent<Slider>(o)) s->updateVisuals();

    UiNode node = inherited;
    node.object = &o;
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
    base.scale = canvasScale(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
    walker.visit(*object, -1, full, base);
  }
  return out;
}

int controlNodeFor(const std::vector<UiNode>& nodes, int index) {
  for (int i = index; i >= 0; i = nodes[i].parent) {
    const GameObject& o = *nodes[i].object;
    if (enabledComponent<Button>(o) || enabledComponent<Toggle>(o) || enabledComponent<Slider>(o) ||
        enabledComponent<PointerEvents>(o))
      return i;
  }
  return -1;
}

bool catchesPointer(const UiNode& node) {
  if (!node.blocksRaycasts) return false;
  const GameObject& o = *node.object;
  const auto* image = enabledComponent<Image>(o);
  const auto* text = enabledComponent<Text>(o);
  if (image || text) return (image && image->raycastTarget) || (text && text->raycastTarget);
  return enabledComponent<Button>(o) || enabledComponent<Toggle>(o) ||
         enabledComponent<Slider>(o) || enabledComponent<PointerEvents>(o);
}

bool controlInteractable(const UiNode& node) {
  if (!node.interactable) return false;
  const GameObject& o = *node.object;
  if (auto* b = enabledComponent<Button>(o); b && !b->interactable) return false;
  if (auto* t = enabledComponent<Toggle>(o); t && !t->interactable) return false;
  if (auto* s = enabledComponent<Slider>(o); s && !s->interactable) return false;
  return true;
}

}  // namespace kb
