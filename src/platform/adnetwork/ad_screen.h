// What the test network puts on the screen: its banners as strips over the interface (which
// stays usable below them), and a full-screen advertisement that covers the game. While one
// covers it the game is paused (Engine::setCovered), silent (AudioSystem::setCovered) and gets
// no input: the presses go to the advertisement's close control alone. Headless runs keep the
// same presentation, clock and events; only nothing is drawn.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/render_types.h"

namespace kb {

class AdNetwork;
class Engine;

class AdScreen : public EngineSystem {
 public:
  explicit AdScreen(Engine& engine);

  void frameStart(Engine& engine) override;
  bool runsWhileCovered() const override { return true; }
  int order() const override { return 110; }  // after the input layer, before the interface's feed

  // Appends the advertisements' drawing over the interface's.
  void buildOverlay(glm::vec2 framebufferSize, std::vector<OverlayItem>& out);
  // The height of the banner strip shown at the top of a framebuffer of this size, 0 without one.
  float topBannerHeight(glm::vec2 framebufferSize);
  // Where the close control is on a framebuffer of this size (shown once it may be used).
  static PixelRect closeControl(glm::vec2 framebufferSize);

 private:
  void takePresses(Engine& engine);
  void cover(Engine& engine, bool covered);
  void addBanners(glm::vec2 size, std::vector<OverlayItem>& out);
  void addFullScreen(glm::vec2 size, std::vector<OverlayItem>& out);
  const std::string& countdownText(int seconds);

  std::shared_ptr<AdNetwork> network_;
  glm::vec2 framebuffer_{1280.0f, 720.0f};
  bool covered_ = false;
  int countdownShown_ = -1;
  std::string countdownText_;
};

}  // namespace kb
