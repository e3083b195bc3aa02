#include "platform/render/window.h"

#include <SDL.h>

#include <chrono>

#include "platform/render/gl_api.h"
#include "platform/render/rasteriser_threads.h"

namespace kb {

namespace {

std::string sdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

}  // namespace

Window::Window(const WindowOptions& options) {
  // Sub-systems are reference counted, so input and audio may init SDL on their own.
  // A touch reaches the game as a touch only; a made-up mouse press as well would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  chooseRasteriserThreads();  // read when the first context is made
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw WindowError(sdlError("cannot start SDL video (no display?)"));
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_ && options.msaaSamples > 0) {  // no multisampling here: carry on without
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  }
  if (!window_) {
    std::string message = sdlError("cannot open a window with OpenGL");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(message);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string message = sdlError(kGlEs ? "cannot create a WebGL2 context"
                                         : "cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(message);
  }
  SDL_GL_MakeCurrent(window_, context_);
  vsyncActive_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
  if constexpr (!kGlEs)
    if (pendingFence_) glDeleteSync(static_cast<GLsync>(pendingFence_));
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  glm::ivec2 s;
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s;
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  // The browser shows the frame when the animation frame returns, and WebGL2 cannot wait on a
  // fence with a timeout.
  if constexpr (kGlEs) return;
  // Wait for the frame before this one to be finished, so frames never queue up behind a slow
  // rasteriser (an offscreen swap does not wait for anything) while the next frame's game work
  // still overlaps this frame's drawing. Bounded, so a lost device cannot hang us.
  const auto waitStart = std::chrono::steady_clock::now();
  if (auto* previous = static_cast<GLsync>(pendingFence_)) {
    for (int i = 0; i < 20; ++i) {
      const GLenum r = glClientWaitSync(previous, 0, 100'000'000);  // 0.1 s
      if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED || r == GL_WAIT_FAILED) break;
    }
    glDeleteSync(previous);
  }
  fenceWaitMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - waitStart)
          .count();
  pendingFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // so the fence is on its way before we wait on it
}

void Window::setFullScreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

std::string Window::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

void Window::makeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace kb
