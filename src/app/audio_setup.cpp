#include "app/audio_setup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/browser.h"
#include "platform/audio/device_backend.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/threads.h"

namespace kb {

namespace {

// Whether there is anything to play into: a sound card, or a sound server's socket. Without
// one the sound driver would fill the terminal with its failed attempts, so it is not tried.
// A driver the user names in SDL_AUDIODRIVER is always tried.
bool soundDevicePresent() {
  if (kInBrowser) return true;  // the page's Web Audio
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  std::error_code ignored;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path dir = runtime;
    if (std::filesystem::exists(dir / "pulse" / "native", ignored) ||
        std::filesystem::exists(dir / "pipewire-0", ignored))
      return true;
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored))
    if (entry.path().filename().string().starts_with("pcm")) return true;
  return false;
}

// Makes one waiting sound in this frame and asks for the next one in the next frame.
void prepareOneAFrame(Engine& engine, std::shared_ptr<SoundBank> bank) {
  engine.post([&engine, bank = std::move(bank)]() mutable {
    if (bank->prepareNext()) prepareOneAFrame(engine, std::move(bank));
  });
}

}  // namespace

void installAudio(Engine& engine, bool real) {
  std::unique_ptr<AudioDevice> device;
  if (real && !soundDevicePresent()) {
    engine.log().plain("audio: no sound card or sound server found, running silent");
    real = false;
  }
  if (real) {
    Log& log = engine.log();
    auto sdl = std::make_unique<SdlAudioDevice>(
        [&log](std::string_view line) { log.plain(std::string(line)); });
    real = sdl->isOpen();  // it has said why not
    device = std::move(sdl);
  } else {
    // Nobody reads a game run's sound history: keeping it would grow for the whole run.
    auto headless = std::make_unique<HeadlessAudioDevice>();
    headless->keepEvents(false);
    device = std::move(headless);
  }
  // Sounds are made when first played; for play they are made ahead on a worker thread, so
  // neither the first frame nor a headless run waits for sounds it does not need yet.
  // Runs nobody hears (headless, screenshots, no sound device) keep the music's time without
  // rendering it: its loops are most of the sounds' memory.
  auto bank = std::make_shared<SoundBank>(SoundBank::standard(!real));
  if (real) bank->prepareInBackground();
  // Without threads (the browser) the sounds are made one a frame, from the frames' start.
  if (real && !kThreadsAvailable) prepareOneAFrame(engine, bank);
  std::shared_ptr<const SoundBank> sounds = std::move(bank);
  DeviceBackend::install(engine,
                         std::make_shared<DeviceBackend>(std::move(device), std::move(sounds)));
}

}  // namespace kb
