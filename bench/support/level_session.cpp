/*
 * Runs the real game inside a benchmark process: an engine with its own temporary data directory,
 * a loaded scene and, on request, a hidden window with a renderer, sound and an autopilot. The
 * constructor records a failed window, renderer or scene load in error_ instead of throwing, so
 * that is to be checked before stepping frames. After that, each frame() advances the game by a
 * fixed sixtieth of a second, and the destructor takes everything down in dependency order.
 */
#include "support/level_session.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <random>

#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "app/game_app.h"
#include "app/systems.h"
#include "platform/audio/device_backend.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_store.h"
#include "player/auto_pilot.h"
#include "progress/progress_keys.h"

namespace kb {

LevelSession::LevelSession(const SessionOptions& options) : engine_(std::make_unique<Engine>()) {
  std::random_device rd;
  dataDir_ = std::filesystem::temp_directory_path() / ("kerbside-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(dataDir_);
  Engine& engine = *engine_;
  engine.log().setEcho(false);
  installSystems(engine, SystemsSetup{assetDirectory()});
  useSceneDirectory(engine, assetDirectory() / "scenes");
  // Replaced before the level number is written and the scene loads, so both work on this
  // session's own directory.
  engine.service<SettingsService>().store =
      std::shared_ptr<Settings>(SettingsStore::open(dataDir_, [](const std::string&) {}));
  if (options.sound) setenv("SDL_AUDIODRIVER", "dummy", 0);
  installAudio(engine, options.sound);
  connectOverlay(engine);
  connectGameInput(engine);
  if (options.rendered) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowOptions w;
      // With vsync on, swaps could wait for the display and the wait would count as frame time.
      w.vsync = false;
      w.hidden = true;
      window_ = std::make_unique<Window>(w);
      // Needs the window's OpenGL context, hence after the window; the name may be null.
      const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      RendererOptions ro;
      ro.software = name && std::string(name).find("llvmpipe") != std::string::npos;
      renderer_ = std::make_unique<Renderer>(FontPaths::inAssets(assetDirectory().string()), ro);
      renderer_->setQuality(
          renderer_->preset(ro.software ? QualityLevel::Low : QualityLevel::Medium));
    } catch (const std::exception& e) {
      // Returning normally lets the destructor run later and remove the directory.
      error_ = e.what();
      return;
    }
    auto& rs = engine.service<RenderSystem>();
    rs.attachRenderer(renderer_.get(), assetDirectory());
    rs.setFramebufferSize(window_->drawableSize());
  }
  // Zero or less leaves the stored level number alone.
  if (options.level > 0) settingsOf(engine).setInt(keys::LevelNumber, options.level);
  if (!engine.loadSceneNow(options.scene)) {
    error_ = "the scene " + options.scene + " does not load";
    return;
  }
  if (options.autoplay) engine.createObject("AutoPilot").addComponent<AutoPilot>();
}

LevelSession::~LevelSession() {
  // The engine lets go of the renderer before either is destroyed, and the renderer goes before
  // the window, whose context its OpenGL objects need.
  if (renderer_) engine_->service<RenderSystem>().attachRenderer(nullptr, {});
  engine_.reset();
  renderer_.reset();
  window_.reset();
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

LevelSession::SoundOutput LevelSession::soundOutput() const {
  SoundOutput out;
  auto* backend = engine_->findService<DeviceBackend>();
  if (!backend) return {"no sound output"};
  if (dynamic_cast<HeadlessAudioDevice*>(&backend->device())) {
    out.name = "the headless device (silent)";
    return out;
  }
  // The mixer device opens an SDL audio device of its own (ids from 2; 1 is SDL's legacy one).
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
    out.mixerPlaying = out.mixerPlaying || SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING;
  const char* driver = SDL_GetCurrentAudioDriver();
  out.name = std::string("the mixer device on ") +
             (driver ? std::string("SDL's ") + driver + " driver" : "no SDL audio driver") +
             (out.mixerPlaying ? ", playing" : ", not playing");
  return out;
}

std::size_t LevelSession::voicesSounding() const {
  auto* backend = engine_->findService<DeviceBackend>();
  return backend ? backend->device().voiceCount() : 0;
}

void LevelSession::frame() {
  if (window_) {
    SDL_Event event;
    // Events are drained and dropped, so the queue cannot fill up over a long run.
    while (SDL_PollEvent(&event)) {
    }
  }
  engine_->step(1.0f / 60.0f);
  if (window_) {
    // Waits for the drawing to complete, so its cost falls in this frame and not a later one.
    glFinish();
    window_->swap();
  }
  // Counted after the step: once 300 frames have run, the last was frame 299.
  ++frames_;
}

}  // namespace kb
