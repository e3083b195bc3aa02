#include "app/audio_setup.h"

#include <memory>

#include "platform/audio/device_backend.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/core/engine.h"

namespace kb {

void installAudio(Engine& engine, bool real) {
  auto sounds = std::make_shared<const SoundBank>(SoundBank::buildDefault());
  std::unique_ptr<AudioDevice> device;
  if (real) {
    Log& log = engine.log();
    device = std::make_unique<SdlMixerDevice>(
        [&log](std::string_view line) { log.plain(std::string(line)); });
  } else {
    device = std::make_unique<HeadlessAudioDevice>();
  }
  DeviceBackend::install(engine,
                         std::make_shared<DeviceBackend>(std::move(device), std::move(sounds)));
}

}  // namespace kb
