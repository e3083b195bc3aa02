/*
 * Checks the synthesised sounds both as the default bank holds them and as fresh output of their
 * generators. One table gives the expected shape of each clip in the bank, and the shape and seam
 * tests walk it by name, sharing a bank that is built on first use. The remaining tests make their
 * own clips, to compare a second run with the bank, to measure the engine's pitch, or to fill a
 * small bank by hand.
 */
#include "platform/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/sound_bank.h"

namespace kb {
namespace {

// The length bounds are inclusive. The loop flag is not compared with anything in the clip; it
// selects which clips must also join end to start.
struct Expected {
  std::string name;
  double minSeconds, maxSeconds;
  int channels;
  bool loop;
};

// Needs one row for each clip of the default bank: the sizes are compared, so a sound added
// without a row fails the shape test.
const Expected kExpected[] = {
    {"click", 0.005, 0.05, 1, false},
    {"type", 0.02, 0.04, 1, false},
    {"engine", 0.9, 1.1, 1, true},
    {"alarm", 0.2, 1.0, 1, false},
    {"win", 1.3, 1.7, 1, false},
    {"fail", 1.3, 1.7, 1, false},
    {"crash", 0.3, 1.5, 1, false},
    {"coin", 0.1, 0.6, 1, false},
    {"beep", 0.05, 0.1, 1, false},
    {"music_menu", 8.0, 16.0, 2, true},
    {"music_gameplay", 8.0, 16.0, 2, true},
    {"music_level", 8.0, 16.0, 2, true},
};

// Largest change between neighbouring frames of one channel.
float largestStep(const AudioClip& clip, int channel) {
  float best = 0.0f;
  for (std::size_t i = 1; i < clip.frameCount(); ++i) {
    best = std::max(best, std::abs(clip.sampleAt(i, channel) - clip.sampleAt(i - 1, channel)));
  }
  return best;
}

class SoundSynthTest : public ::testing::Test {
 protected:
  // Built once for the whole suite: the bank is immutable once made.
  static const SoundBank& bank() {
    static const SoundBank built = SoundBank::buildDefault();
    return built;
  }
};

TEST_F(SoundSynthTest, EveryClipHasItsShapeAndStaysBelowFullScale) {
  EXPECT_EQ(bank().size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const AudioClip* clip = bank().find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->channels(), e.channels);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
    EXPECT_GT(clip->peak(), 0.3f);   // audible
    EXPECT_LT(clip->peak(), 0.95f);  // headroom: nothing at or past full scale
  }
  EXPECT_EQ(bank().find("nope"), nullptr);
}

TEST_F(SoundSynthTest, ClipsStartSilentAndLoopsJoinWithoutASeam) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const AudioClip& clip = *bank().find(e.name);
    // Relies on the clip having at least one frame, as the unsigned subtraction would wrap on an
    // empty one.
    const std::size_t last = clip.frameCount() - 1;
    for (int ch = 0; ch < clip.channels(); ++ch) {
      EXPECT_LT(std::abs(clip.sampleAt(0, ch)), 0.01f);
      if (e.name != "engine") {
        // Everything but the continuous hum dies away before its end.
        EXPECT_LT(std::abs(clip.sampleAt(last, ch)), 0.01f);
      }
      if (e.loop) {
        // Wrapping from the last frame to the first is no bigger a jump than the clip makes
        // anywhere inside itself.
        const float seam = std::abs(clip.sampleAt(0, ch) - clip.sampleAt(last, ch));
        // The clip's own steepest step is the yardstick, so a noisy loop may have a larger seam
        // than a smooth one. The small addition absorbs rounding.
        EXPECT_LE(seam, largestStep(clip, ch) + 1e-4f);
      }
    }
  }
}

TEST_F(SoundSynthTest, GeneratorsAreDeterministic) {
  const AudioClip again[] = {SoundSynth::type(), SoundSynth::crash(), SoundSynth::musicGameplay()};
  for (const AudioClip& clip : again) {
    SCOPED_TRACE(clip.name());
    const AudioClip& first = *bank().find(clip.name());
    ASSERT_EQ(first.frameCount(), clip.frameCount());
    // Samples must match exactly, without a tolerance, so any noise in a generator has to repeat
    // from run to run.
    EXPECT_TRUE(std::ranges::equal(first.int16Samples(), clip.int16Samples()));
  }
}

TEST_F(SoundSynthTest, EnginePitchSetsTheRepeatPeriod) {
  for (float hz : {50.0f, 100.0f, 147.0f}) {
    SCOPED_TRACE(hz);
    const AudioClip clip = SoundSynth::engine(hz);
    // The hum, with its half-rate rumble, repeats every two firing periods.
    const auto period = static_cast<std::size_t>(std::lround(2.0 * 44100.0 / hz));
    float repeatError = 0.0f, offError = 0.0f;
    // A shift that is deliberately out of step, by a seventh of a period. At 100 Hz the period is
    // 882 frames and this is 1008. Without it, a silent or constant clip would pass the repeat
    // check.
    const std::size_t off = period + period / 7;
    for (std::size_t i = 0; i + off < clip.frameCount(); ++i) {
      repeatError =
          std::max(repeatError, std::abs(clip.sampleAt(i + period, 0) - clip.sampleAt(i, 0)));
      offError = std::max(offError, std::abs(clip.sampleAt(i + off, 0) - clip.sampleAt(i, 0)));
    }
    EXPECT_LT(repeatError, 0.01f);
    EXPECT_GT(offError, 0.1f);
  }
}

TEST_F(SoundSynthTest, BankReplacesClipsByName) {
  SoundBank bank;
  bank.add(SoundSynth::click());
  // Ten silent frames under the same name: the real click lasts at least 0.005 seconds, about 220
  // frames, so the count tells which clip was kept.
  bank.add(AudioClip::fromInt16("click", 1, std::vector<std::int16_t>(10, 0)));
  ASSERT_EQ(bank.size(), 1u);
  EXPECT_EQ(bank.find("click")->frameCount(), 10u);
  EXPECT_EQ(bank.names(), std::vector<std::string>{"click"});
}

}  // namespace
}  // namespace kb
