/*
 * Checks how the mixer turns decibel settings into linear gains. Most tests start from a fixture
 * that builds Master with Music and SFX under it and exposes one parameter for each; BG_Sound
 * drives SFX, so parameter and group names are separate. They then set volumes through setFloat or
 * directly on a group and read the result back, either as the stored decibels or as a group's
 * gain, which includes its parents.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kb {
namespace {

TEST(AudioMixerTest, DecibelsToLinearGain) {
  struct Case {
    float dB;
    float gain;
    float tolerance;
  };
  // The gain is 10^(dB/20): -20 gives 0.1 and -6 about 0.501. At -80 that formula would still give
  // 0.0001, but the floor counts as silence, so 0 is expected.
  const Case cases[] = {
      {0.0f, 1.0f, 1e-6f},    {-6.0f, 0.501f, 0.001f},     {-20.0f, 0.1f, 1e-6f},
      {-40.0f, 0.01f, 1e-7f}, {-79.9f, 1.0116e-4f, 1e-7f}, {-80.0f, 0.0f, 0.0f},
      {-200.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dB);
    EXPECT_NEAR(AudioMixer::dbToGain(c.dB), c.gain, c.tolerance);
  }
  EXPECT_EQ(AudioMixer::dbToGain(-80.0f), 0.0f);  // exactly silent, not merely quiet
}

class GameMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mixer.addGroup("Master"));
    // Parents come first, because a group naming an unknown parent is refused.
    ASSERT_TRUE(mixer.addGroup("Music", "Master"));
    ASSERT_TRUE(mixer.addGroup("SFX", "Master"));
    ASSERT_TRUE(mixer.exposeParameter("Music", "Music"));
    ASSERT_TRUE(mixer.exposeParameter("BG_Sound", "SFX"));
    ASSERT_TRUE(mixer.exposeParameter("MasterVolume", "Master"));
  }
  AudioMixer mixer;
};

TEST_F(GameMixerTest, SetFloatClampsToTheParameterRange) {
  struct Case {
    float set;
    float stored;
  };
  const Case cases[] = {{0.0f, 0.0f},     {-12.5f, -12.5f},
                        {-80.0f, -80.0f}, {-95.0f, -80.0f},
                        {6.0f, 0.0f},     {-std::numeric_limits<float>::infinity(), -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_TRUE(mixer.setFloat("BG_Sound", c.set));
    // Outside the range, so a read that wrote nothing would show.
    float out = 123.0f;
    ASSERT_TRUE(mixer.getFloat("BG_Sound", &out));
    EXPECT_EQ(out, c.stored);
  }
}

TEST_F(GameMixerTest, UnknownParameterAndNaNAreRefused) {
  ASSERT_TRUE(mixer.setFloat("Music", -10.0f));
  float out = 42.0f;
  EXPECT_FALSE(mixer.getFloat("Sound", &out));
  EXPECT_EQ(out, 42.0f);  // untouched
  EXPECT_FALSE(mixer.setFloat("Sound", -3.0f));
  // The group name is not a parameter unless exposed under that name.
  EXPECT_FALSE(mixer.setFloat("SFX", -3.0f));
  // NaN compares false with both bounds, so a plain clamp could let it through; it has to be
  // refused and the old -10 kept.
  EXPECT_FALSE(mixer.setFloat("Music", std::nanf("")));
  ASSERT_TRUE(mixer.getFloat("Music", &out));
  EXPECT_EQ(out, -10.0f);
}

TEST_F(GameMixerTest, GroupGainIsTheProductUpTheChain) {
  ASSERT_TRUE(mixer.addGroup("Jingles", "Music"));
  mixer.setFloat("MasterVolume", -6.0f);
  mixer.setFloat("Music", -20.0f);
  const float master = AudioMixer::dbToGain(-6.0f);
  EXPECT_NEAR(mixer.groupGain("Master"), master, 1e-6f);
  EXPECT_NEAR(mixer.groupGain("Music"), master * 0.1f, 1e-6f);
  // Jingles has no setting of its own, so it sounds at its parent's level: 0.501 * 0.1, about
  // 0.05.
  EXPECT_NEAR(mixer.groupGain("Jingles"), master * 0.1f, 1e-6f);
  EXPECT_NEAR(mixer.groupGain("SFX"), master, 1e-6f);

  // Silencing a parent silences every descendant, and restoring it brings them back.
  mixer.setFloat("MasterVolume", -80.0f);
  EXPECT_EQ(mixer.groupGain("Jingles"), 0.0f);
  EXPECT_EQ(mixer.groupGain("SFX"), 0.0f);
  mixer.setFloat("MasterVolume", 0.0f);
  EXPECT_NEAR(mixer.groupGain("Jingles"), 0.1f, 1e-6f);

  // An unknown group leaves the sound unchanged instead of muting it.
  EXPECT_EQ(mixer.groupGain("NoSuchGroup"), 1.0f);
}

TEST_F(GameMixerTest, RefusesBadGroupsAndDuplicateParameters) {
  EXPECT_FALSE(mixer.addGroup("Music"));              // taken
  EXPECT_FALSE(mixer.addGroup("Voices", "Nowhere"));  // unknown parent
  EXPECT_FALSE(mixer.addGroup(""));
  EXPECT_FALSE(mixer.exposeParameter("Music", "SFX"));  // parameter name taken
  EXPECT_FALSE(mixer.exposeParameter("Voices", "Nowhere"));
  EXPECT_FALSE(mixer.hasGroup("Voices"));
  // Unexposed groups are still settable directly.
  ASSERT_TRUE(mixer.addGroup("Ambience", "Master"));
  EXPECT_TRUE(mixer.setGroupVolumeDb("Ambience", -20.0f));
  EXPECT_NEAR(mixer.groupGain("Ambience"), 0.1f, 1e-6f);
  EXPECT_FALSE(mixer.groupVolumeDb("Nowhere").has_value());
}

TEST_F(GameMixerTest, EveryAcceptedChangeIsAnnounced) {
  int changes = 0;
  mixer.setChangeHandler([&] { ++changes; });
  mixer.setFloat("Music", -3.0f);
  mixer.setGroupVolumeDb("SFX", -3.0f);
  mixer.setFloat("Nope", -3.0f);
  mixer.setFloat("Music", std::nanf(""));
  // Only the first two were accepted; the unknown name and the NaN change nothing and stay
  // unannounced.
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kb
