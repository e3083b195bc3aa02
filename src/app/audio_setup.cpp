#include "app/audio_setup.h"

#include <memory>

#include "platform/audio/device_backend.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/core/engine.h"

namespace kb {

void installAudio(Engine& engine, bool real) {
  // Sounds are made when first played; for play they are made ahead on a worker thread, so
  // neither the first frame nor a headless run waits for sounds it does not need yet.
  // Headless and screenshot runs hear nothing: their music keeps time without being rendered.
  auto bank = std::make_shared<SoundBank>(SoundBank::standard(!real));
  if (real) bank->prepareInBackground();
  std::shared_ptr<const SoundBank> sounds = std::move(bank);
  std::unique_ptr<AudioDevice> device;
  if (real) {
    Log& log = engine.log();
    device = std::make_unique<SdlMixerDevice>(
        [&log](std::string_view line) { log.plain(std::string(line)); });
  } else {
    // Nobody reads a game run's sound history: keeping it would grow for the whole run.
    auto headless = std::make_unique<HeadlessAudioDevice>();
    headless->keepEvents(false);
    device = std::move(headless);
  }
  DeviceBackend::install(engine,
                         std::make_shared<DeviceBackend>(std::move(device), std::move(sounds)));
}

}  // namespace kb
