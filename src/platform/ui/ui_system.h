// The interface service: lays out every active canvas, turns its widgets into overlay items,
// and routes pointer presses, drags and releases to the widgets and then, as the interface
// event stream, to every active component.
//
// Feeding it: the input layer calls pointerDown/pointerMove/pointerUp with framebuffer pixels
// (origin top-left) and one id per mouse button or finger; the events queue and are handled in
// the frame's interface step, in the order given. Hit tests use the size of the last
// buildOverlay call (or setScreenSize), so they match what was drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_tree.h"

namespace kb {

class Engine;
class FontLibrary;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // Appends the interface's drawing for a framebuffer of this size. Fonts are not needed by the
  // widgets so far (text is laid out by the renderer); nullptr is fine.
  void buildOverlay(glm::vec2 framebufferSize, const FontLibrary* fonts,
                    std::vector<OverlayItem>& out);
  void setScreenSize(glm::vec2 framebufferSize) { screen_ = framebufferSize; }
  glm::vec2 screenSize() const { return screen_; }
  // Pixels at the top of the screen that something else draws over (the advertising banner):
  // the interface lays out below them while they are kept, so nothing of it hides underneath.
  void setTopInset(float pixels) { topInset_ = pixels; }
  float topInset() const { return topInset_; }
  // Sprites get their texture through this; without it images draw as flat rectangles.
  void setTextureResolver(SpriteTextureResolver resolver) { textures_ = std::move(resolver); }
  WidgetLook& look() { return look_; }

  void pointerDown(glm::vec2 position, int pointerId = 0);
  void pointerMove(glm::vec2 position, int pointerId = 0);
  void pointerUp(glm::vec2 position, int pointerId = 0);
  // Handles the queued pointer events now; the frame's interface step calls it.
  void dispatchPending();

  // Hands a press of the back key to the topmost shown BackAction (in drawing order) and runs
  // it; false when none is shown, so the caller may treat the press as its own.
  bool backPressed();

  // The laid-out interface at the current screen size, shared by every caller: laid out once a
  // frame (the overlay's drawing lays it out afresh), and again only when something happened
  // since (Engine::changeCount: an object made or destroyed, a component enabled or disabled),
  // or the screen size or the top inset changed.
  const std::vector<UiNode>& layout();
  // Whether a press here would land on a widget rather than the world behind.
  bool pointerOverInterface(glm::vec2 position);
  // Told of every press that lands on a control: the pointer, the control and where on it
  // (0..1 across and down its rectangle). Session recordings keep this to replay presses on the
  // same control wherever a different screen puts it.
  using PressObserver = std::function<void(int pointer, const GameObject& control, glm::vec2 at)>;
  void setPressObserver(PressObserver observer) { pressObserver_ = std::move(observer); }
  // Where on the screen (framebuffer pixels) a point of the control with this path lies now:
  // `at` 0..1 across and down its rectangle; nullopt when it is not laid out.
  std::optional<glm::vec2> pointOn(const std::string& controlPath, glm::vec2 at);

  // Pointers held down right now.
  int pointersDown() const { return static_cast<int>(pointers_.size()); }

  void interfaceEvents(Engine&) override { dispatchPending(); }
  void sceneChanged(Engine&) override { pointers_.clear(); }

 private:
  struct Pending {
    InterfaceEvent::Kind kind;
    glm::vec2 position;
    int pointer;
  };
  struct Pointer {
    Ref<GameObject> control;     // the control the press landed on
    bool overInterface = false;  // the press landed on a widget
    bool overControl = false;    // the pointer is still over that control
  };

  void press(const Pending& e);
  void drag(const Pending& e);
  void release(const Pending& e);
  // The control under a point (or -1) and whether any widget caught the point.
  std::pair<int, bool> hit(const std::vector<UiNode>& nodes, glm::vec2 position) const;
  void dragSlider(const std::vector<UiNode>& nodes, GameObject& control, glm::vec2 position);
  // Turns a dial or moves a stick held on this control to the pointer.
  void dragHeld(const std::vector<UiNode>& nodes, GameObject& control, glm::vec2 position,
                bool pressed);
  static void letGoHeld(GameObject& control);
  void broadcast(InterfaceEvent& event);
  bool pressed(const GameObject& control) const;

  Engine& engine_;
  glm::vec2 screen_{1280.0f, 720.0f};
  float topInset_ = 0.0f;
  SpriteTextureResolver textures_;
  WidgetLook look_;
  std::vector<Pending> pending_;
  std::map<int, Pointer> pointers_;
  // What the layout was made for.
  struct LayoutKey {
    long frame = -1;
    std::uint64_t changes = 0;
    glm::vec2 screen{0.0f};
    float topInset = 0.0f;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey currentLayoutKey() const;
  void layOut();
  // The latest layout, kept so the next one reuses the space.
  std::vector<UiNode> nodes_;
  LayoutKey laidOutFor_;
  LayoutScratch scratch_;
  PressObserver pressObserver_;
};

}  // namespace kb
