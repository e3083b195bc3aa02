// How the game's sound output is chosen: a run with no device to play into keeps the music's
// time with silent stand-ins instead of rendering loops nobody can hear.
#include "app/audio_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/device_backend.h"
#include "support/systems.h"

namespace kb {
namespace {

TEST(AudioSetup, WithoutASoundDeviceTheMusicKeepsTimeUnrendered) {
  std::optional<std::string> saved;
  if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
  struct Case {
    const char* driver;
    bool real;
    bool rendered;
  };
  // An SDL driver that cannot open is a machine without sound; "dummy" plays into nothing
  // through the real mixer, so its music is rendered.
  for (const Case& c : {Case{"kb-no-such-driver", true, false}, Case{"dummy", true, true},
                        Case{"dummy", false, false}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    test::TestEngine engine;
    installAudio(engine, c.real);
    const auto* backend = engine.findService<DeviceBackend>();
    ASSERT_NE(backend, nullptr);
    const AudioClip* music = backend->sounds().find("music_level");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->lengthSeconds(), 5.0) << c.driver;
    EXPECT_EQ(music->byteCount() > 0, c.rendered) << c.driver << " real " << c.real;
  }
  if (saved) {
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace kb
