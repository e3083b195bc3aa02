#include "app/window_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/app_hooks.h"
#include "app/browser.h"
#include "app/game_app.h"
#include "app/sdl_events.h"
#include "app/session_player.h"
#include "app/session_recorder.h"
#include "app/start_trace.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/dynamic_resolution.h"
#include "platform/render/gl_api.h"
#include "platform/render/quality_chooser.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/scale_chooser.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"
#include "platform/services/app_services.h"
#include "platform/services/url_opener.h"
#include "platform/settings/settings.h"

namespace kb {

namespace {

constexpr const char* kQualityKey = QualityChooser::kKey;

bool softwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = kInBrowser ? browser::gpuName() : name ? name : "";
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// The window and its renderer, attached to the engine's RenderSystem for their life, and the
// render scale: the player's fixed one, or the highest the frame rate allows.
class Graphics {
 public:
  Graphics(Engine& engine, WindowOptions options, std::optional<QualityLevel> quality)
      : engine_(engine) {
    // A multisampled window only on a GPU: a software rasteriser pays more for it than for the
    // rest of the frame, and filters edges in its copy of the 3D view instead. Which one this
    // is shows only once a context is open, so a GPU's window is opened again to multisample.
    const int samples = options.msaaSamples;
    options.msaaSamples = 0;
    window_ = std::make_unique<Window>(options);
    software_ = softwareRasteriser();
    if (!quality) quality = software_ ? QualityLevel::Low : QualityLevel::Medium;
    if (!software_ && samples > 0) {
      options.msaaSamples = samples;
      window_.reset();
      window_ = std::make_unique<Window>(options);
    }
    startTrace::mark("window and GL context open");
    RendererOptions ro;
    ro.errors = [&engine](const std::string& line) { engine.log().error(line); };
    ro.software = software_;
    renderer_ = std::make_unique<Renderer>(FontPaths::inAssets(assetDirectory().string()), ro);
    renderer_->setQuality(renderer_->preset(*quality));
    startTrace::mark("renderer built");
    auto& rs = engine.service<RenderSystem>();
    rs.attachRenderer(renderer_.get(), assetDirectory());
    rs.setFramebufferSize(window_->drawableSize());
    if (settingsOf(engine).hasKey(ScaleChooser::kKey))
      rs.setFixedScale(ScaleChooser::fixedScaleOf(settingsOf(engine).getInt(ScaleChooser::kKey)));
    applyScale();
  }
  ~Graphics() { engine_.service<RenderSystem>().attachRenderer(nullptr, {}); }
  Window& window() { return *window_; }
  bool software() const { return software_; }

  // Before each frame is built: the scale it is drawn at (a quality chosen in the settings
  // panel brings its preset's scale, so it is set every frame).
  void applyScale() {
    const float fixed = engine_.service<RenderSystem>().fixedScale();
    const float scale = fixed > 0 ? fixed : dynamic_.scale();
    const bool shed = fixed <= 0 && dynamic_.shed();
    if (scale != shown_ || shed != shownShed_) {
      engine_.log().debug("render scale " + std::to_string(static_cast<int>(scale * 100 + 0.5f)) +
                          "%" + (fixed > 0 ? " (fixed)" : "") + (shed ? ", without shadows" : ""));
      shown_ = scale;
      shownShed_ = shed;
    }
    renderer_->setRenderScale(scale);
    renderer_->setShadowsShed(shed);
  }
  // After each frame: what it cost, for the automatic scale.
  void frameCost(double costMs, double seconds) {
    if (engine_.service<RenderSystem>().fixedScale() <= 0) dynamic_.frame(costMs, seconds);
  }

 private:
  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  bool software_ = false;
  DynamicResolution dynamic_{1.0f};
  float shown_ = -1;
  bool shownShed_ = false;
};

namespace {

// --quality, else the choice saved in the settings panel; none: decided once the GL context
// is known (low on a software rasteriser, medium on a GPU).
std::optional<QualityLevel> chosenQuality(Engine& engine, const Options& options) {
  if (auto given = parseQuality(options.quality)) return given;
  if (settingsOf(engine).hasKey(kQualityKey)) {
    const int saved = settingsOf(engine).getInt(kQualityKey);
    if (saved >= 0 && saved <= 2) return static_cast<QualityLevel>(saved);
  }
  return std::nullopt;
}

std::unique_ptr<Graphics> openGraphics(Engine& engine, const Options& options, bool hidden) {
  const std::optional<QualityLevel> quality = chosenQuality(engine, options);
  WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.hidden = hidden;
  if (quality) w.msaaSamples = RenderQuality::preset(*quality).msaaSamples;
  try {
    return std::make_unique<Graphics>(engine, w, quality);
  } catch (const WindowError& e) {
    std::cerr << "kerbside: no display (" << e.what()
              << "); use --headless or --screenshot with SDL_VIDEODRIVER=offscreen\n";
  } catch (const std::exception& e) {
    std::cerr << "kerbside: cannot start drawing: " << e.what() << "\n";
  }
  return nullptr;
}

long frameLimit(const Options& options, float frameSeconds) {
  if (options.frames) return *options.frames;
  if (options.seconds)
    return std::max(1L, static_cast<long>(*options.seconds / frameSeconds + 0.5));
  return -1;
}

// A replay must not see the live window's input or focus; only a request to close counts.
void pollForReplay(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      engine.requestQuit();
}

}  // namespace

void preferOffscreenWithoutDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

WindowedRun::WindowedRun(const Options& options, Engine& engine, SessionRecorder* recorder,
                         SessionPlayer* player)
    : engine_(engine), recorder_(recorder), player_(player) {
  // Without a display SDL would fall back to its invisible offscreen driver: a game nobody sees.
  if (!kInBrowser && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    std::cerr
        << "kerbside: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); use --headless or "
           "--screenshot with SDL_VIDEODRIVER=offscreen\n";
    return;
  }
  graphics_ = openGraphics(engine, options, false);
  if (!graphics_) return;
  Window& window = graphics_->window();
  hooks_ = makeAppHooks(engine);
  engine.service<Input>().setScreenSize(window.size());
  // Pads plugged in before the start are announced as they open, later ones as they come; a
  // replay plays its recorded input alone.
  if (!player && !hooks_.feeder->openGamePads())
    engine.log().error("game pads are not available: " + std::string(SDL_GetError()));
  startTrace::mark("input opened");
  // What the opener program prints goes to the log file; its failure is one error line.
  opener_.setReport([this](bool failed, const std::string& line) {
    if (failed)
      engine_.log().error(line);
    else
      engine_.log().quiet(line);
  });
  engine.service<AppServices>().setUrlOpener([this](const std::string& url) {
    const bool opened = kInBrowser ? urlAllowed(url) && browser::openUrl(url) : opener_.open(url);
    if (!opened) engine_.log().error("cannot open \"" + url + "\"");
  });
  limit_ = player ? -1 : frameLimit(options, 1.0f / 60.0f);
  last_ = Clock::now();
}

WindowedRun::~WindowedRun() {
  if (graphics_) engine_.service<AppServices>().setUrlOpener(nullptr);
}

bool WindowedRun::frame() {
  if (!graphics_) return false;
  if (engine_.quitRequested() || (limit_ >= 0 && frames_ >= limit_) || (player_ && player_->done()))
    return false;
  Window& window = graphics_->window();
  auto& services = engine_.service<AppServices>();
  const Clock::time_point start = Clock::now();
  if (player_) {
    pollForReplay(engine_);
  } else {
    EventTarget target{engine_, window, hooks_};
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatchSdlEvent(event, target);
  }
  if (engine_.quitRequested()) return false;
  float dt = std::chrono::duration<float>(start - last_).count();
  if (frames_ == 0) dt = 1.0f / services.effectiveFrameRate();
  // A browser tab in the background gets no frames; coming back is not one long frame.
  dt = std::min(dt, 0.25f);
  if (player_) dt = player_->beginFrame();
  last_ = start;
  // A replay too draws at the window's size: its presses are stored relative to the window.
  engine_.service<RenderSystem>().setFramebufferSize(window.drawableSize());
  if (recorder_) recorder_->screenSize(window.drawableSize());
  graphics_->applyScale();
  engine_.step(dt);
  if constexpr (kInBrowser)
    browser::frameTime(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  if (frames_ == 0) startTrace::mark("first frame built and drawn");
  if (recorder_) recorder_->frameDone(dt);
  const Clock::time_point swapStart = Clock::now();
  window.swap();
  // The frame's cost: the game's work and the wait for the GPU, not the pacing sleep. A GPU's
  // swap may wait for the display, so there only the fence counts; a software rasteriser
  // finishes drawing inside the swap.
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  const double cost = graphics_->software() ? ms(Clock::now() - start)
                                            : ms(swapStart - start) + window.fenceWaitMs();
  graphics_->frameCost(cost, frames_ == 0 ? 0.0 : dt);
  if (frames_ == 0) {
    startTrace::mark("first frame shown");
    browser::firstFramePresented();
  }
  opener_.reap();
  ++frames_;
  // Pace to the target rate whether or not the swap waits for the display; a replay keeps the
  // recorded pace.
  const double period = player_ ? dt : 1.0 / services.effectiveFrameRate();
  nextFrame_ =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  return true;
}

int runWindowed(const Options& options, Engine& engine, SessionRecorder* recorder,
                SessionPlayer* player) {
  WindowedRun run(options, engine, recorder, player);
  if (!run.opened()) return kNoDisplay;
  while (run.frame()) std::this_thread::sleep_until(run.nextFrameAt());
  return 0;
}

int runScreenshot(const Options& options, Engine& engine, SessionPlayer* replay) {
  preferOffscreenWithoutDisplay();
  auto graphics = openGraphics(engine, options, false);
  if (!graphics) return kNoDisplay;
  Window& window = graphics->window();
  auto& rs = engine.service<RenderSystem>();
  constexpr float kFrame = 1.0f / 60.0f;
  const long frames = replay ? static_cast<long>(replay->session().frameLengths.size())
                             : std::max(1L, frameLimit(options, kFrame));
  rs.setFramebufferSize(window.drawableSize());
  // As in a played window: pointer positions (the game's own driver presses buttons) are in this
  // window's pixels, not the default size's.
  engine.service<Input>().setScreenSize(window.size());
  rs.setDrawing(false);
  for (long i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (i == frames - 1) rs.setDrawing(true);
    engine.step(replay ? replay->beginFrame() : kFrame);
  }
  try {
    const RgbaImage image = captureFramebuffer(window.drawableSize());
    writePng(options.screenshot, image.width, image.height, image.rgba);
  } catch (const std::exception& e) {
    std::cerr << "kerbside: cannot write the screenshot: " << e.what() << "\n";
    return 1;
  }
  std::cout << "kerbside: wrote " << options.screenshot << " (" << window.drawableSize().x << "x"
            << window.drawableSize().y << ", " << frames << " frames of "
            << engine.activeSceneName() << ")\n";
  return 0;
}

}  // namespace kb
