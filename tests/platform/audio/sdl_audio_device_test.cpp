#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace kb {
namespace {

// Chooses the SDL audio driver for one test and puts the environment back afterwards.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  static void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  AudioLog logInto() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }

  std::vector<std::string> lines;

 private:
  std::optional<std::string> saved_;
};

TEST_F(SdlAudioDeviceTest, DummyDriverOpensAndPlays) {
  useDriver("dummy");
  SdlAudioDevice device(logInto());
  ASSERT_TRUE(device.isOpen());
  EXPECT_TRUE(lines.empty());

  // Mono clips are converted for the stereo device; stereo int16 plays as it is.
  VoiceId hum = device.play(SoundSynth::engine(80.0f), 0.5f, true);
  VoiceId song = device.play(SoundSynth::musicMenu(), 1.0f, true);
  VoiceId floaty =
      device.play(AudioClip::fromFloat("float", 2, std::vector<float>(8820, 0.1f)), 1.0f, true);
  EXPECT_TRUE(device.isPlaying(hum));
  EXPECT_TRUE(device.isPlaying(song));
  EXPECT_TRUE(device.isPlaying(floaty));

  device.pause(song);
  EXPECT_TRUE(device.isPaused(song));
  device.resume(song);
  EXPECT_TRUE(device.isPlaying(song));
  device.setMasterGain(0.0f);
  device.setMasterGain(1.0f);
  device.stop(hum);
  EXPECT_FALSE(device.isPlaying(hum));

  // A one-shot ends when the output has played it, even if the game's clock lags behind.
  VoiceId click = device.play(SoundSynth::click(), 1.0f, false);
  for (int i = 0; i < 300 && device.isPlaying(click); ++i) SDL_Delay(10);
  EXPECT_FALSE(device.isPlaying(click));
  device.advance(0.0);
  EXPECT_EQ(device.voiceCount(), 2u);
}

TEST_F(SdlAudioDeviceTest, MoreVoicesThanChannelsStillKeepTheirBookkeeping) {
  useDriver("dummy");
  SdlAudioDevice device(logInto(), SdlAudioOptions{44100, 1024, 2});
  ASSERT_TRUE(device.isOpen());
  const AudioClip hum = SoundSynth::engine();
  std::vector<VoiceId> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(device.play(hum, 1.0f, true));
  for (VoiceId id : ids) EXPECT_TRUE(device.isPlaying(id));
  // Once the output has taken the stop of one, a new voice gets its place.
  device.stop(ids[0]);
  SDL_Delay(100);
  const VoiceId late = device.play(SoundSynth::click(), 1.0f, false);
  for (int i = 0; i < 300 && device.isPlaying(late); ++i) SDL_Delay(10);
  EXPECT_FALSE(device.isPlaying(late)) << "the output, not the clock, ended it";
  device.stopAll();
  EXPECT_EQ(device.voiceCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, ImpossibleDriverRunsSilentWithOneLogLine) {
  useDriver("nonexistent");
  SdlAudioDevice device(logInto());
  EXPECT_FALSE(device.isOpen());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("running silent"), std::string::npos) << lines[0];

  // Silent, but the game sees the same voices and timing as with sound.
  VoiceId tick = device.play(SoundSynth::type(), 1.0f, false);
  VoiceId song = device.play(SoundSynth::musicMenu(), 1.0f, true);
  EXPECT_TRUE(device.isPlaying(tick));
  device.setMasterGain(0.5f);
  EXPECT_NEAR(device.effectiveGain(song), 0.5f, 1e-6f);
  device.advance(0.05);
  EXPECT_FALSE(device.isPlaying(tick));
  EXPECT_TRUE(device.isPlaying(song));
  device.pause(song);
  device.resume(song);
  device.stop(song);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SdlAudioDeviceTest, ClosingASecondDeviceLeavesTheFirstPlaying) {
  useDriver("dummy");
  SdlAudioDevice first(logInto());
  ASSERT_TRUE(first.isOpen());
  const VoiceId hum = first.play(SoundSynth::engine(), 1.0f, true);
  {
    // Each device mixes its own voices; the second may open or run silent, as the driver can.
    SdlAudioDevice second(logInto());
    const VoiceId tick = second.play(SoundSynth::click(), 1.0f, false);
    EXPECT_TRUE(second.isPlaying(tick));
    EXPECT_FALSE(second.isPlaying(hum + 1000));
  }
  // Closing the second must not have closed the first's output.
  SDL_Delay(50);
  EXPECT_TRUE(first.isPlaying(hum));
  EXPECT_TRUE(first.isOpen());
}

TEST_F(SdlAudioDeviceTest, ReopensAfterClose) {
  useDriver("dummy");
  { SdlAudioDevice first(logInto()); }
  SdlAudioDevice again(logInto());
  EXPECT_TRUE(again.isOpen());
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace kb
