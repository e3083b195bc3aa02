/*
 * Runs the audio device without sound output and checks its bookkeeping of voices, gains and
 * events. play() returns a voice id that the later calls use, and records an event with a running
 * number; the tests move time themselves by calling advance(). A voice's effective gain is its own
 * gain times its group's gain times the master gain, and expectGain compares that figure as the
 * device reports it and as its output was told it.
 */
#include "platform/audio/headless_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace kb {
namespace {

// One channel of zeros: the tests look at times and gains, never at samples. Part of a frame at
// the end is cut off.
AudioClip silentClip(std::string name, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kDefaultRate);
  return AudioClip::fromInt16(std::move(name), 1, std::vector<std::int16_t>(frames, 0));
}

class HeadlessDeviceTest : public ::testing::Test {
 protected:
  // What the device reports and what its output was told must agree.
  void expectGain(VoiceId id, float gain) {
    EXPECT_NEAR(device.effectiveGain(id), gain, 1e-6f);
    EXPECT_NEAR(device.outputGain(id), gain, 1e-6f);
  }

  void SetUp() override {
    AudioMixer& mixer = device.mixer();
    ASSERT_TRUE(mixer.addGroup("Master"));
    ASSERT_TRUE(mixer.addGroup("Music", "Master"));
    ASSERT_TRUE(mixer.addGroup("SFX", "Master"));
    ASSERT_TRUE(mixer.exposeParameter("Music", "Music"));
    ASSERT_TRUE(mixer.exposeParameter("BG_Sound", "SFX"));
  }
  HeadlessAudioDevice device;
  AudioClip letter = silentClip("type", 0.03);
  AudioClip music = silentClip("music_menu", 2.0);
};

TEST_F(HeadlessDeviceTest, RecordsEachPlayWithNameGainAndSequence) {
  for (int i = 0; i < 5; ++i) device.play(letter, 0.5f, false, "SFX");
  device.play(music, 1.0f, true, "Music");
  ASSERT_EQ(device.events().size(), 6u);
  EXPECT_EQ(device.count(AudioEventKind::Play, "type"), 5u);
  EXPECT_EQ(device.count(AudioEventKind::Play, "music_menu"), 1u);
  EXPECT_EQ(device.count(AudioEventKind::Play), 6u);
  for (std::size_t i = 0; i < device.events().size(); ++i) {
    EXPECT_EQ(device.events()[i].sequence, i + 1);
  }
  const AudioEvent& last = device.events().back();
  EXPECT_EQ(last.group, "Music");
  EXPECT_TRUE(last.loop);
  EXPECT_EQ(last.gain, 1.0f);

  device.clearEvents();
  device.play(letter, 1.0f, false);
  EXPECT_EQ(device.events().front().sequence, 7u);  // numbering carries on after a clear
}

TEST_F(HeadlessDeviceTest, EffectiveGainCombinesVoiceGroupAndMaster) {
  // -20 dB is a gain of 0.1, so the voice should play at 0.5 * 0.1 = 0.05. The play event keeps
  // the gain of that moment.
  device.mixer().setFloat("BG_Sound", -20.0f);
  VoiceId id = device.play(letter, 0.5f, true, "SFX");
  expectGain(id, 0.05f);
  EXPECT_NEAR(device.events().back().effectiveGain, 0.05f, 1e-6f);

  // A playing voice follows every later change at once.
  device.mixer().setFloat("BG_Sound", 0.0f);
  expectGain(id, 0.5f);
  device.mixer().setGroupVolumeDb("Master", -80.0f);
  expectGain(id, 0.0f);
  device.mixer().setGroupVolumeDb("Master", 0.0f);
  device.setGain(id, 2.0f);  // clamped
  expectGain(id, 1.0f);
  device.setMasterGain(0.25f);
  expectGain(id, 0.25f);

  expectGain(kNoVoice, 0.0f);
  // An unknown group counts as gain 1, which leaves 0.8 * 0.25 = 0.2.
  VoiceId unrouted = device.play(letter, 0.8f, true, "NoSuchGroup");
  expectGain(unrouted, 0.2f);
}

TEST_F(HeadlessDeviceTest, MasterGainZeroSilencesEverythingAndOneRestoresIt) {
  // The voice keeps its own 0.8 while the master is 0; that is how raising the master brings it
  // back.
  VoiceId song = device.play(music, 0.8f, true, "Music");
  device.setMasterGain(0.0f);
  expectGain(song, 0.0f);
  // Voices started while silenced are silent too, yet still count as playing.
  VoiceId tick = device.play(letter, 1.0f, false, "SFX");
  expectGain(tick, 0.0f);
  EXPECT_EQ(device.events().back().effectiveGain, 0.0f);
  EXPECT_TRUE(device.isPlaying(song));
  EXPECT_TRUE(device.isPlaying(tick));
  device.setMasterGain(1.0f);
  expectGain(song, 0.8f);
  expectGain(tick, 1.0f);
  device.setMasterGain(-3.0f);
  EXPECT_EQ(device.masterGain(), 0.0f);
}

TEST_F(HeadlessDeviceTest, OneShotEndsAfterItsLengthLoopCarriesOn) {
  VoiceId tick = device.play(letter, 1.0f, false);
  VoiceId song = device.play(music, 1.0f, true);
  device.advance(0.02);
  EXPECT_TRUE(device.isPlaying(tick));
  device.advance(0.02);  // 40 ms into a 30 ms clip
  EXPECT_FALSE(device.isPlaying(tick));
  EXPECT_EQ(device.count(AudioEventKind::End, "type"), 1u);
  for (int frame = 0; frame < 300; ++frame) device.advance(1.0 / 60.0);  // 5 s of a 2 s loop
  EXPECT_TRUE(device.isPlaying(song));
  // 0.04 s and 300 / 60 = 5 s make 5.04; two full laps of the 2 s loop take off 4, leaving 1.04.
  // The tolerance covers the rounding of 300 added sixtieths.
  EXPECT_NEAR(device.position(song), 5.04 - 4.0, 1e-6);
  EXPECT_EQ(device.voiceCount(), 1u);
}

TEST_F(HeadlessDeviceTest, PausedVoiceHoldsItsPlaceUntilResumed) {
  VoiceId song = device.play(music, 1.0f, false);
  device.advance(1.5);
  device.pause(song);
  device.pause(song);  // twice: one event
  EXPECT_FALSE(device.isPlaying(song));
  EXPECT_TRUE(device.isPaused(song));
  // Paused time does not count: the place stays at 1.5 s, and the 0.6 s after resuming reach 2.1
  // and end the 2 s clip.
  device.advance(10.0);
  device.resume(song);
  EXPECT_TRUE(device.isPlaying(song));
  EXPECT_DOUBLE_EQ(device.position(song), 1.5);
  device.advance(0.6);
  EXPECT_FALSE(device.isPlaying(song));
  EXPECT_EQ(device.count(AudioEventKind::Pause), 1u);
  EXPECT_EQ(device.count(AudioEventKind::Resume), 1u);
  EXPECT_EQ(device.count(AudioEventKind::End), 1u);
}

TEST_F(HeadlessDeviceTest, StopEndsAVoiceOnceAndIdsAreNeverReused) {
  // Looping, so it cannot end by running out before stop() is called.
  VoiceId first = device.play(letter, 1.0f, true);
  device.stop(first);
  device.stop(first);
  device.pause(first);
  device.resume(first);
  device.setGain(first, 0.3f);
  EXPECT_FALSE(device.isPlaying(first));
  EXPECT_EQ(device.count(AudioEventKind::Stop, "type"), 1u);
  EXPECT_EQ(device.events().size(), 2u);  // play + one stop: calls on a dead voice do nothing

  VoiceId second = device.play(letter, 1.0f, true);
  EXPECT_NE(second, first);
  // A clip with no frames starts no voice.
  EXPECT_EQ(device.play(AudioClip(), 1.0f, false), kNoVoice);

  device.play(music, 1.0f, true);
  device.stopAll();
  EXPECT_EQ(device.voiceCount(), 0u);
  // The first voice, the second and the music: stopAll reports each voice it ends.
  EXPECT_EQ(device.count(AudioEventKind::Stop), 3u);
}

}  // namespace
}  // namespace kb
