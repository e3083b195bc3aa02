// The game window and its OpenGL 3.3 core context (SDL2), or in the browser the page's canvas
// and its WebGL2 context. Event polling is left to the
// input layer, which reaches the SDL window through sdlWindow().
#pragma once

#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace kb {

// Raised when there is no display or no usable OpenGL context.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Kerbside";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullScreen = false;
  bool vsync = true;
  bool hidden = false;
  int msaaSamples = 0;  // multisampled anti-aliasing; dropped where the driver has none
};

class Window {
 public:
  // Opens the window and makes its context current; throws WindowError on failure.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in window coordinates (what SDL mouse events use).
  glm::ivec2 size() const;
  // Size of the default framebuffer in pixels (differs from size() on high-DPI screens).
  glm::ivec2 drawableSize() const;
  // Shows the frame and waits until the GPU has finished drawing the one before it.
  void swap();
  // How long the last swap waited for the frame before it: the GPU's share of a frame, apart
  // from a wait for the display.
  double fenceWaitMs() const { return fenceWaitMs_; }
  void setFullScreen(bool on);
  bool isFullScreen() const;
  void toggleFullScreen() { setFullScreen(!isFullScreen()); }
  void setTitle(const std::string& title);
  // False when the driver refused a swap interval of 1 (the offscreen driver may).
  bool vsyncActive() const { return vsyncActive_; }
  // "x11", "wayland", "offscreen", ...
  std::string videoDriver() const;
  SDL_Window* sdlWindow() const { return window_; }
  void makeCurrent();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool vsyncActive_ = false;
  void* pendingFence_ = nullptr;  // GLsync of the last frame shown
  double fenceWaitMs_ = 0;
};

}  // namespace kb
