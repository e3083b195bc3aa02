/*
 * Queues pointer input, handles it in order against the current layout, and turns a fresh layout
 * into overlay items for drawing. A press records its control in pointers_, drags keep feeding
 * that control even off its rectangle, and the release decides whether it was a click and forgets
 * the pointer. Once the widgets have reacted, the event goes out to the interface listeners.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_dial.h"
#include "platform/ui/drag_stick.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"

namespace kb {

namespace {

// Compares addresses only; -1 means the object is not in this layout, for instance because it is
// hidden.
int nodeOf(const std::vector<UiNode>& nodes, const GameObject* object) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].object == object) return static_cast<int>(i);
  return -1;
}

}  // namespace

void UiSystem::buildOverlay(glm::vec2 framebufferSize, const FontLibrary* /*fonts*/,
                            std::vector<OverlayItem>& out) {
  screen_ = framebufferSize;
  layOut();  // after the frame's updates, which may have moved widgets
  RenderSystem* render = engine_.findService<RenderSystem>();
  OverlayTexts* texts = render ? &render->overlayTexts() : nullptr;
  for (const UiNode& node : nodes_) {
    WidgetState state;
    state.interactable = controlInteractable(node);
    state.pressed = pressed(*node.object);
    drawWidget(node, state, look_, textures_, out, texts);
  }
}

UiSystem::LayoutKey UiSystem::currentLayoutKey() const {
  // A widget merely moved does not alter this key, so layout() can return its earlier rectangle
  // until the next frame or buildOverlay call.
  return LayoutKey{engine_.time().frameCount, engine_.changeCount(), screen_, topInset_};
}

void UiSystem::layOut() {
  layoutInterface(engine_, screen_, nodes_, scratch_, topInset_);
  laidOutFor_ = currentLayoutKey();
}

const std::vector<UiNode>& UiSystem::layout() {
  // A new layout overwrites nodes_, so a reference returned earlier then shows the new nodes.
  if (!(laidOutFor_ == currentLayoutKey())) layOut();
  return nodes_;
}

bool UiSystem::backPressed() {
  const auto& nodes = layout();
  // Drawing order is walked backwards to meet the topmost first. Returning right after back()
  // matters, as the action may change the nodes being walked.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (auto* b = enabledComponent<BackAction>(*it->object)) {
      b->back();
      return true;
    }
  }
  return false;
}

std::optional<glm::vec2> UiSystem::pointOn(const std::string& controlPath, glm::vec2 at) {
  // For a control at (100, 300) sized 200 by 40, `at` (0.5, 0.5) gives (200, 320).
  for (const UiNode& n : layout())
    if (n.widgets.hasControl() && n.object->path() == controlPath)
      return glm::vec2(n.rect.x, n.rect.y) + at * glm::vec2(n.rect.w, n.rect.h);
  return std::nullopt;
}

bool UiSystem::pointerOverInterface(glm::vec2 position) {
  return hit(layout(), position).second;
}

void UiSystem::pointerDown(glm::vec2 p, int id) {
  pending_.push_back({InterfaceEvent::Kind::Press, p, id});
}
void UiSystem::pointerMove(glm::vec2 p, int id) {
  pending_.push_back({InterfaceEvent::Kind::Drag, p, id});
}
void UiSystem::pointerUp(glm::vec2 p, int id) {
  pending_.push_back({InterfaceEvent::Kind::Release, p, id});
}

void UiSystem::dispatchPending() {
  // Handlers may queue more input (a test, a virtual pointer); those wait for the next pass.
  auto events = std::move(pending_);
  // A moved-from vector has unspecified contents, so it is emptied before handlers can add to it.
  pending_.clear();
  for (const Pending& e : events) {
    switch (e.kind) {
      case InterfaceEvent::Kind::Press:
        press(e);
        break;
      case InterfaceEvent::Kind::Drag:
        drag(e);
        break;
      case InterfaceEvent::Kind::Release:
        release(e);
        break;
    }
  }
}

std::pair<int, bool> UiSystem::hit(const std::vector<UiNode>& nodes, glm::vec2 position) const {
  std::vector<HitCandidate> candidates;
  candidates.reserve(nodes.size());
  // Every node gets a candidate, even one that ignores the pointer, so the index found is also an
  // index into nodes.
  for (const UiNode& n : nodes) candidates.push_back({n.rect, catchesPointer(n)});
  const int top = topmostHit(candidates, position);
  // A plain panel gives -1 and true: no control, yet the world behind is covered.
  return {top < 0 ? -1 : controlNodeFor(nodes, top), top >= 0};
}

void UiSystem::press(const Pending& e) {
  const std::vector<UiNode> nodes = layout();  // a copy: the handlers below may change it
  const auto [control, overInterface] = hit(nodes, e.position);
  Pointer& p = pointers_[e.pointer];
  // A second press on a pointer still held means its release was lost (focus left the
  // window): let the old control go first so a pedal never sticks down.
  if (GameObject* held = p.control.get()) {
    // The lost press ends with pointerUp but no pointerClick.
    if (auto* pe = enabledComponent<PointerEvents>(*held)) pe->pointerUp();
    letGoHeld(*held);
  }
  p = Pointer{};
  p.overInterface = overInterface;
  // The observer is told before the interactable test, so presses on unavailable controls reach it
  // too.
  if (control >= 0 && pressObserver_) {
    const PixelRect& r = nodes[control].rect;
    // At least one pixel a side keeps the division below from dividing by zero.
    const glm::vec2 size{std::max(r.w, 1.0f), std::max(r.h, 1.0f)};
    pressObserver_(e.pointer, *nodes[control].object, (e.position - glm::vec2(r.x, r.y)) / size);
  }
  if (control >= 0 && controlInteractable(nodes[control])) {
    GameObject& o = *nodes[control].object;
    p.control = &o;
    p.overControl = true;
    // A slider jumps to the pressed point at once, without waiting for a drag.
    if (enabledComponent<Slider>(o)) dragSlider(nodes, o, e.position);
    dragHeld(nodes, o, e.position, true);
    if (auto* pe = enabledComponent<PointerEvents>(o)) pe->pointerDown();
  }
  InterfaceEvent ev{InterfaceEvent::Kind::Press, e.position, e.pointer, overInterface};
  broadcast(ev);
}

void UiSystem::drag(const Pending& e) {
  auto it = pointers_.find(e.pointer);
  if (it == pointers_.end()) return;  // hovering: no press, no drag
  const std::vector<UiNode> nodes = layout();  // a copy: the handlers below may change it
  Pointer& p = it->second;
  if (GameObject* o = p.control.get()) {
    // Both lookups give -1 when the control is hidden and nothing is hit; the second test keeps
    // that from counting as over it.
    p.overControl = hit(nodes, e.position).first == nodeOf(nodes, o) && nodeOf(nodes, o) >= 0;
    if (enabledComponent<Slider>(*o)) dragSlider(nodes, *o, e.position);
    dragHeld(nodes, *o, e.position, false);
  }
  // Listeners get where the press landed, not what lies under the pointer now.
  InterfaceEvent ev{InterfaceEvent::Kind::Drag, e.position, e.pointer, p.overInterface};
  broadcast(ev);
}

void UiSystem::release(const Pending& e) {
  const std::vector<UiNode> nodes = layout();  // a copy: the handlers below may change it
  const auto [control, overInterface] = hit(nodes, e.position);
  Pointer p;
  if (auto it = pointers_.find(e.pointer); it != pointers_.end()) {
    // Copied and erased before any handler runs, so handlers see the pointer as no longer down.
    p = it->second;
    pointers_.erase(it);
  } else {
    p.overInterface = overInterface;  // a release with no press seen (focus came back mid-click)
  }
  if (GameObject* o = p.control.get()) {
    const int at = nodeOf(nodes, o);
    // A click needs the release on the same control as the press, and that control still
    // interactable.
    const bool over = at >= 0 && control == at && controlInteractable(nodes[at]);
    // Letting go, and pointerUp below, happen wherever the release lands; only the click depends
    // on `over`.
    letGoHeld(*o);
    if (auto* pe = enabledComponent<PointerEvents>(*o)) {
      pe->pointerUp();
      if (over) pe->pointerClick();
    }
    if (over) {
      if (auto* b = enabledComponent<Button>(*o)) b->click();
      if (auto* t = enabledComponent<Toggle>(*o)) t->setIsOn(!t->isOn);
    }
  }
  InterfaceEvent ev{InterfaceEvent::Kind::Release, e.position, e.pointer, p.overInterface};
  broadcast(ev);
}

void UiSystem::dragSlider(const std::vector<UiNode>& nodes, GameObject& control,
                          glm::vec2 position) {
  const int at = nodeOf(nodes, &control);
  auto* s = enabledComponent<Slider>(control);
  // Checked on each move, so a slider made unavailable mid-drag stops following.
  if (at < 0 || !s || !controlInteractable(nodes[at])) return;
  s->setNormalizedValue(sliderFraction(nodes[at].rect, position, s->direction));
}

void UiSystem::dragHeld(const std::vector<UiNode>& nodes, GameObject& control, glm::vec2 position,
                        bool pressed) {
  auto* dial = enabledComponent<DragDial>(control);
  auto* stick = enabledComponent<DragStick>(control);
  if (!dial && !stick) return;
  const int at = nodeOf(nodes, &control);
  if (at < 0) return;  // hidden while held: it keeps its place until let go
  const PixelRect& r = nodes[at].rect;
  const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // The first touch grabs the dial; later moves turn it.
  if (dial) pressed ? dial->grab(centre, position) : dial->dragTo(centre, position);
  // The stick's radius is half the shorter side: 60 for a 200 by 120 rectangle.
  if (stick) stick->dragTo(centre, std::min(r.w, r.h) * 0.5f, position, nodes[at].scale);
}

void UiSystem::letGoHeld(GameObject& control) {
  if (auto* dial = enabledComponent<DragDial>(control)) dial->letGo();
  if (auto* stick = enabledComponent<DragStick>(control)) stick->letGo();
}

void UiSystem::broadcast(InterfaceEvent& event) {
  engine_.interfaceListeners().forEach([&](Component* c) { c->onInterfaceEvent(event); });
}

bool UiSystem::pressed(const GameObject& control) const {
  for (auto& [id, p] : pointers_)
    if (p.overControl && p.control.get() == &control) return true;
  return false;
}

}  // namespace kb
