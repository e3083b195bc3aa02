// The audio system's exposed mixer parameters: handed to the backend, kept by the default one.
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "support/systems.h"

using namespace kb;

namespace {

TEST(AudioSystemMixer, DefaultBackendKeepsParametersInDecibelRange) {
  test::TestEngine engine;
  auto& audio = engine.service<AudioSystem>();
  // Seven lies outside the range of -80 to 0 that the backend keeps, so it cannot be mistaken for
  // a stored value.
  float v = 7.0f;
  EXPECT_FALSE(audio.getMixerFloat("Music", v)) << "never set";
  EXPECT_FLOAT_EQ(v, 7.0f) << "a failed read leaves the output alone";

  struct Case {
    float set, read;
  };
  // Values inside the range come back unchanged and others move to the nearer end: -200 reads as
  // -80, and 6 reads as 0. The order matters, because the 0 left by the last case is what the
  // checks after the loop expect.
  for (Case c :
       {Case{-12.5f, -12.5f}, Case{-80.0f, -80.0f}, Case{-200.0f, -80.0f}, Case{6.0f, 0.0f}}) {
    ASSERT_TRUE(audio.setMixerFloat("Music", c.set));
    ASSERT_TRUE(audio.getMixerFloat("Music", v));
    EXPECT_FLOAT_EQ(v, c.read) << "set " << c.set;
  }
  // A refused value must not disturb the stored one, which is read again below.
  EXPECT_FALSE(audio.setMixerFloat("Music", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(audio.setMixerFloat("", -3.0f));
  ASSERT_TRUE(audio.getMixerFloat("Music", v));
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_FALSE(audio.getMixerFloat("BG_Sound", v)) << "parameters are separate";
}

TEST(AudioSystemMixer, ParametersGoToTheBackendInUse) {
  // Accepts a single parameter and keeps it as given, so a refusal or a value seen through the
  // audio system can be traced to this backend.
  struct OnlyMusic : AudioBackend {
    float music = 1.0f;
    bool setMixerFloat(const std::string& p, float dB) override {
      if (p != "Music") return false;
      music = dB;
      return true;
    }
    bool getMixerFloat(const std::string& p, float& out) const override {
      if (p != "Music") return false;
      out = music;
      return true;
    }
  };
  test::TestEngine engine;
  auto& audio = engine.service<AudioSystem>();
  // The test keeps its own share of the backend so that it can look at the field after handing it
  // over.
  auto device = std::make_shared<OnlyMusic>();
  audio.setBackend(device);
  EXPECT_TRUE(audio.setMixerFloat("Music", -20.0f));
  EXPECT_FLOAT_EQ(device->music, -20.0f);
  EXPECT_FALSE(audio.setMixerFloat("BG_Sound", -20.0f));
  float v = 0;
  EXPECT_TRUE(audio.getMixerFloat("Music", v));
  EXPECT_FLOAT_EQ(v, -20.0f);
}

}  // namespace
