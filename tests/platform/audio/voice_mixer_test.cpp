#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/alloc_counter.h"

namespace kb {
namespace {

constexpr int kRate = 44100;

AudioClip mono16(std::vector<float> values, int rate = kRate) {
  std::vector<std::int16_t> pcm;
  for (float v : values) pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32768.0f)));
  return AudioClip::fromInt16("mono16", 1, std::move(pcm), rate);
}

AudioClip stereoFloat(std::vector<float> interleaved) {
  return AudioClip::fromFloat("stereo", 2, std::move(interleaved), kRate);
}

// Mixes `frames` stereo frames and returns them interleaved.
std::vector<float> mixed(VoiceMixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * 2, 99.0f);  // the mixer must write every sample
  mixer.mix(out.data(), frames);
  return out;
}

// The left channel of a mixed buffer.
std::vector<float> left(const std::vector<float>& stereo) {
  std::vector<float> l;
  for (std::size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
  return l;
}

void expectNear(const std::vector<float>& got, const std::vector<float>& want,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 2e-4f) << what << " at sample " << i;
}

struct VoiceSpec {
  AudioClip clip;
  float gain = 1.0f;
  bool loop = false;
};

struct MixCase {
  std::string name;
  std::vector<VoiceSpec> voices;
  std::size_t frames;
  std::vector<float> want;  // interleaved stereo
};

TEST(VoiceMixer, MixesVoicesIntoStereo) {
  const std::vector<MixCase> cases = {
      {"gain scales a voice; mono is heard on both sides",
       {{mono16({0.5f, -0.5f}), 0.5f}},
       2,
       {0.25f, 0.25f, -0.25f, -0.25f}},
      {"voices add up",
       {{mono16({0.25f, 0.25f}), 1.0f}, {mono16({0.125f, -0.5f}), 1.0f}},
       2,
       {0.375f, 0.375f, -0.25f, -0.25f}},
      {"the sum saturates at full scale instead of wrapping",
       {{mono16({0.75f, -0.75f}), 1.0f}, {mono16({0.75f, -0.75f}), 1.0f}},
       2,
       {1.0f, 1.0f, -1.0f, -1.0f}},
      {"gains beyond 0..1 are clamped",
       {{mono16({0.5f}), 3.0f}, {mono16({0.5f}), -1.0f}, {mono16({0.5f}), std::nanf("")}},
       1,
       {0.5f, 0.5f}},
      {"stereo float keeps its sides",
       {{stereoFloat({0.1f, -0.2f, 0.3f, -0.4f}), 1.0f}},
       2,
       {0.1f, -0.2f, 0.3f, -0.4f}},
      {"a loop wraps to its start",
       {{mono16({0.1f, 0.2f, 0.3f}), 1.0f, true}},
       7,
       {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.1f, 0.1f}},
      {"a one-shot is followed by silence",
       {{mono16({0.1f, 0.2f}), 1.0f}},
       4,
       {0.1f, 0.1f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"a clip at half the output's rate is stretched between its frames",
       {{mono16({0.0f, 0.4f, 0.8f}, kRate / 2), 1.0f}},
       7,
       {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 0.8f, 0.8f, 0.0f, 0.0f}},
      {"a clip at twice the output's rate skips every other frame",
       {{mono16({0.1f, 0.2f, 0.3f, 0.4f}, kRate * 2), 1.0f}},
       3,
       {0.1f, 0.1f, 0.3f, 0.3f, 0.0f, 0.0f}},
  };
  for (const MixCase& c : cases) {
    VoiceMixer mixer(8, kRate);
    VoiceMixer::Id id = 1;
    for (const VoiceSpec& v : c.voices)
      ASSERT_TRUE(mixer.start(id++, v.clip, v.gain, v.loop)) << c.name;
    expectNear(mixed(mixer, c.frames), c.want, c.name);
  }
}

TEST(VoiceMixer, OneShotEndsInTheBufferThatPlaysItsLastFrame) {
  VoiceMixer mixer(2, kRate);
  ASSERT_TRUE(mixer.start(1, mono16({0.1f, 0.2f, 0.3f}), 1.0f, false));
  ASSERT_TRUE(mixer.start(2, mono16({0.1f, 0.2f, 0.3f}), 1.0f, true));
  EXPECT_TRUE(mixer.sounding(1));
  mixed(mixer, 2);
  EXPECT_TRUE(mixer.sounding(1));
  mixed(mixer, 1);
  EXPECT_FALSE(mixer.sounding(1));
  EXPECT_TRUE(mixer.sounding(2));  // a loop never ends on its own
  EXPECT_TRUE(mixer.holds(1));     // still its slot until another voice needs it
}

TEST(VoiceMixer, PauseHoldsThePlaceAndResumeGoesOn) {
  VoiceMixer mixer(1, kRate);
  ASSERT_TRUE(mixer.start(1, mono16({0.1f, 0.2f, 0.3f, 0.4f}), 1.0f, false));
  expectNear(left(mixed(mixer, 1)), {0.1f}, "before the pause");
  mixer.pause(1);
  expectNear(left(mixed(mixer, 3)), {0.0f, 0.0f, 0.0f}, "paused");
  EXPECT_TRUE(mixer.sounding(1));
  mixer.resume(1);
  expectNear(left(mixed(mixer, 2)), {0.2f, 0.3f}, "resumed");
  mixer.setGain(1, 0.5f);
  expectNear(left(mixed(mixer, 2)), {0.2f, 0.0f}, "new gain, then the end");
}

TEST(VoiceMixer, VoicesBeyondThePoolAreRefusedUntilASlotIsDone) {
  VoiceMixer mixer(2, kRate);
  const AudioClip hum = mono16({0.1f}, kRate);
  ASSERT_TRUE(mixer.start(1, hum, 1.0f, true));
  ASSERT_TRUE(mixer.start(2, hum, 1.0f, true));
  EXPECT_FALSE(mixer.start(3, hum, 1.0f, true));
  EXPECT_FALSE(mixer.holds(3));

  // A stopped voice's slot (and its clip) stays taken until the output has seen the stop.
  mixer.stop(1);
  EXPECT_FALSE(mixer.holds(1));
  EXPECT_FALSE(mixer.start(3, hum, 1.0f, true));
  expectNear(left(mixed(mixer, 1)), {0.1f}, "one voice left");
  EXPECT_TRUE(mixer.start(3, hum, 1.0f, true));
  expectNear(left(mixed(mixer, 1)), {0.2f}, "the new voice joined");

  // Commands for a voice that is gone change nothing of the voice now in its slot.
  mixer.setGain(1, 0.0f);
  mixer.stop(1);
  mixer.pause(1);
  expectNear(left(mixed(mixer, 1)), {0.2f}, "stale commands ignored");

  // A one-shot that ran out frees its slot by itself.
  mixer.stop(2);
  mixer.stop(3);
  mixed(mixer, 1);
  ASSERT_TRUE(mixer.start(4, mono16({0.3f}), 1.0f, false));
  ASSERT_TRUE(mixer.start(5, hum, 1.0f, true));
  mixed(mixer, 2);
  EXPECT_TRUE(mixer.start(6, hum, 1.0f, true));
  EXPECT_FALSE(mixer.holds(4));
}

TEST(VoiceMixer, SilentClipsAndTheNoVoiceIdAreNotPlayed) {
  VoiceMixer mixer(2, kRate);
  EXPECT_FALSE(mixer.start(1, AudioClip::silent("quiet", 1, 100), 1.0f, false));
  EXPECT_FALSE(mixer.start(2, AudioClip(), 1.0f, false));
  EXPECT_FALSE(mixer.start(0, mono16({0.5f}), 1.0f, false));
  expectNear(mixed(mixer, 1), {0.0f, 0.0f}, "nothing plays");
}

TEST(VoiceMixer, KeepsTheClipAliveAfterTheGameDropsIt) {
  VoiceMixer mixer(1, kRate);
  {
    AudioClip temporary = mono16({0.25f, 0.5f});
    ASSERT_TRUE(mixer.start(1, temporary, 1.0f, false));
  }
  expectNear(left(mixed(mixer, 2)), {0.25f, 0.5f}, "samples of a clip nobody else holds");
}

TEST(VoiceMixer, AFullCommandQueueIsTakenByTheGameThreadWithoutLosingAny) {
  // No output running, a queue of two: every command must still arrive, in order.
  VoiceMixer mixer(4, kRate, 2);
  const AudioClip hum = mono16({0.5f});
  for (VoiceMixer::Id id = 1; id <= 4; ++id) ASSERT_TRUE(mixer.start(id, hum, 1.0f, true));
  for (int i = 0; i < 10; ++i) mixer.setGain(1, 0.1f * static_cast<float>(i));
  mixer.stop(2);
  mixer.pause(3);
  mixer.setGain(4, 0.0f);
  expectNear(left(mixed(mixer, 1)), {0.45f}, "only voice 1 at its last gain");
}

TEST(VoiceMixer, NeitherTheGameNorTheOutputAllocatesOnceMade) {
  if (!alloc::counting()) GTEST_SKIP() << "allocations are not counted in this build";
  VoiceMixer mixer(4, kRate, 8);
  const AudioClip a = mono16({0.1f, 0.2f, 0.3f});
  const AudioClip b = stereoFloat({0.1f, 0.1f});
  std::vector<float> out(512 * 2);
  const alloc::Scope scope;
  for (VoiceMixer::Id id = 1; id <= 200; ++id) {
    mixer.start(id, id % 2 ? a : b, 0.5f, id % 3 == 0);
    mixer.setGain(id, 0.25f);
    if (id % 4 == 0) mixer.stop(id - 1);
    mixer.mix(out.data(), 512);
  }
  EXPECT_EQ(scope.counted().allocations, 0u);
}

// The game thread plays, stops and changes voices while an output thread mixes, as SDL's
// callback does; run under ThreadSanitizer by ./test.
TEST(VoiceMixerThreads, GameAndOutputShareTheMixerSafely) {
  VoiceMixer mixer(8, kRate, 16);
  std::atomic<bool> running{true};
  std::atomic<int> outOfRange{0};
  std::atomic<int> buffers{0};
  std::thread output([&] {
    std::vector<float> out(256 * 2);
    while (running.load()) {
      mixer.mix(out.data(), 256);
      for (float v : out)
        if (!(v >= -1.0f && v <= 1.0f)) outOfRange.fetch_add(1);
      buffers.fetch_add(1);
    }
  });
  for (VoiceMixer::Id id = 1; id <= 2000; ++id) {
    // Each clip is made here and dropped at once: only the mixer keeps it alive.
    std::vector<float> samples(64 + id % 64, 0.9f);
    mixer.start(id, AudioClip::fromFloat("tone", 1, std::move(samples)), 1.0f, id % 5 == 0);
    mixer.setGain(id - 1, 0.5f);
    if (id % 3 == 0) mixer.pause(id - 2);
    if (id % 3 == 1) mixer.resume(id - 3);
    if (id % 2 == 0) mixer.stop(id - 4);
    (void)mixer.sounding(id - 1);
    if (id % 100 == 0) std::this_thread::yield();
  }
  for (VoiceMixer::Id id = 1; id <= 2000; ++id) mixer.stop(id);
  // Once the output has taken the stops, it is silent.
  const int seen = buffers.load();
  while (buffers.load() < seen + 2) std::this_thread::yield();
  running.store(false);
  output.join();
  EXPECT_EQ(outOfRange.load(), 0);
  expectNear(mixed(mixer, 4), std::vector<float>(8, 0.0f), "all stopped");
}

}  // namespace
}  // namespace kb
