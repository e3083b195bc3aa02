// The sound bank makes a sound when it is first asked for (or ahead, on its worker), and the
// silent stand-ins of the music keep the same time as the real loops.
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/sound_synth.h"

using namespace kb;

TEST(SoundBank, MakesASoundWhenFirstAskedFor) {
  SoundBank bank = SoundBank::standard();
  EXPECT_EQ(bank.size(), 12u);
  EXPECT_EQ(bank.madeCount(), 0u);
  const AudioClip* click = bank.find("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name(), "click");
  EXPECT_GT(click->peak(), 0.0f);
  EXPECT_EQ(bank.madeCount(), 1u);
  EXPECT_EQ(bank.find("click"), click);  // made once
  EXPECT_EQ(bank.find("no such sound"), nullptr);
}

TEST(SoundBank, AWorkerMakesTheRestAheadAndAskingMeanwhileIsSafe) {
  SoundBank bank = SoundBank::standard();
  bank.prepareInBackground();
  // Asked for while the worker may be making it: either way the same, whole clip.
  const AudioClip* music = bank.find("music_level");
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->lengthSeconds(), 12.0, 0.01);
  for (int i = 0; i < 500 && bank.madeCount() < bank.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(bank.madeCount(), bank.size());
}

TEST(SoundBank, SilentMusicKeepsTheLengthOfTheRealLoops) {
  const SoundBank real = SoundBank::buildDefault();
  const SoundBank silent = SoundBank::standard(true);
  for (const char* name : {"music_menu", "music_gameplay", "music_level"}) {
    SCOPED_TRACE(name);
    const AudioClip* a = real.find(name);
    const AudioClip* b = silent.find(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->frameCount(), a->frameCount());
    EXPECT_EQ(b->channels(), a->channels());
    EXPECT_EQ(b->name(), a->name());
    EXPECT_EQ(b->peak(), 0.0f);
    EXPECT_EQ(b->sampleAt(b->frameCount() / 2, 1), 0.0f);
    EXPECT_EQ(b->byteCount(), 0u);
  }
  EXPECT_GT(silent.find("click")->peak(), 0.0f);  // effects are still real
}
