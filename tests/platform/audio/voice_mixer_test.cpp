#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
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

// A mixer whose gains step (a ramp of one frame), for the cases about what is mixed rather
// than how a gain moves.
VoiceMixer stepping(int voices, std::size_t queueCapacity = 256) {
  return VoiceMixer(voices, kRate, queueCapacity, 1);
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
    VoiceMixer mixer = stepping(8);
    VoiceMixer::Id id = 1;
    for (const VoiceSpec& v : c.voices)
      ASSERT_TRUE(mixer.start(id++, v.clip, v.gain, v.loop)) << c.name;
    expectNear(mixed(mixer, c.frames), c.want, c.name);
  }
}

TEST(VoiceMixer, OneShotEndsInTheBufferThatPlaysItsLastFrame) {
  VoiceMixer mixer = stepping(2);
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

TEST(VoiceMixer, PauseFadesOutHoldingThePlaceAndResumeFadesBackIn) {
  VoiceMixer mixer(1, kRate, 256, 2);
  ASSERT_TRUE(
      mixer.start(1, mono16({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}), 1.0f, false));
  expectNear(left(mixed(mixer, 3)), {0.05f, 0.2f, 0.3f}, "faded in");
  mixer.pause(1);
  expectNear(left(mixed(mixer, 4)), {0.2f, 0.0f, 0.0f, 0.0f}, "faded out, then held");
  EXPECT_TRUE(mixer.sounding(1));
  mixer.resume(1);
  expectNear(left(mixed(mixer, 3)), {0.25f, 0.6f, 0.7f}, "back from the frame the fade ended on");
  mixer.setGain(1, 0.5f);
  expectNear(left(mixed(mixer, 3)), {0.6f, 0.45f, 0.0f}, "a new gain, then the end");
  EXPECT_FALSE(mixer.sounding(1));
}

TEST(VoiceMixer, VoicesBeyondThePoolAreRefusedUntilASlotIsDone) {
  VoiceMixer mixer = stepping(2);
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
  VoiceMixer mixer = stepping(2);
  EXPECT_FALSE(mixer.start(1, AudioClip::silent("quiet", 1, 100), 1.0f, false));
  EXPECT_FALSE(mixer.start(2, AudioClip(), 1.0f, false));
  EXPECT_FALSE(mixer.start(0, mono16({0.5f}), 1.0f, false));
  expectNear(mixed(mixer, 1), {0.0f, 0.0f}, "nothing plays");
}

TEST(VoiceMixer, KeepsTheClipAliveAfterTheGameDropsIt) {
  VoiceMixer mixer = stepping(1);
  {
    AudioClip temporary = mono16({0.25f, 0.5f});
    ASSERT_TRUE(mixer.start(1, temporary, 1.0f, false));
  }
  expectNear(left(mixed(mixer, 2)), {0.25f, 0.5f}, "samples of a clip nobody else holds");
}

TEST(VoiceMixer, AFullCommandQueueIsTakenByTheGameThreadWithoutLosingAny) {
  // No output running, a queue of two: every command must still arrive, in order.
  VoiceMixer mixer = stepping(4, 2);
  const AudioClip hum = mono16({0.5f});
  for (VoiceMixer::Id id = 1; id <= 4; ++id) ASSERT_TRUE(mixer.start(id, hum, 1.0f, true));
  for (int i = 0; i < 10; ++i) mixer.setGain(1, 0.1f * static_cast<float>(i));
  mixer.stop(2);
  mixer.pause(3);
  mixer.setGain(4, 0.0f);
  expectNear(left(mixed(mixer, 1)), {0.45f}, "only voice 1 at its last gain");
}

// A constant clip at full scale: what is mixed is the voice's gain, frame by frame.
AudioClip fullScale() {
  return AudioClip::fromFloat("dc", 1, std::vector<float>(4096, 1.0f), kRate);
}

// A sine at full scale, 100 frames a period: its peaks are at frames 25, 125, ...
AudioClip sine441() {
  std::vector<float> samples(4400);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 100.0));
  return AudioClip::fromFloat("sine", 1, std::move(samples), kRate);
}

struct Cue {
  std::size_t at;  // the output frame before which it happens
  std::function<void(VoiceMixer&)> act;
};

// Mixes `frames` frames in buffers of at most 97 (so ramps cross buffers), cut where a cue
// falls so that each lands on its frame; returns the left channel.
std::vector<float> played(VoiceMixer& mixer, const std::vector<Cue>& cues, std::size_t frames) {
  std::vector<float> heard;
  std::size_t next = 0;
  while (heard.size() < frames) {
    while (next < cues.size() && cues[next].at <= heard.size()) cues[next++].act(mixer);
    std::size_t n = std::min<std::size_t>(97, frames - heard.size());
    if (next < cues.size()) n = std::min(n, cues[next].at - heard.size());
    for (float v : left(mixed(mixer, n))) heard.push_back(v);
  }
  return heard;
}

struct RampCase {
  std::string name;
  float slope;  // the clip's own largest change from one frame to the next
  std::vector<Cue> cues;
  float settles;  // the last frame's sample, exactly
};

TEST(VoiceMixer, NoChangeOfGainJumpsFasterThanTheRamp) {
  const auto gain = [](float g) { return [g](VoiceMixer& m) { m.setGain(1, g); }; };
  const auto startWith = [](AudioClip clip, float g) {
    return [clip, g](VoiceMixer& m) { ASSERT_TRUE(m.start(1, clip, g, true)); };
  };
  const auto stop = [](VoiceMixer& m) { m.stop(1); };
  const auto pause = [](VoiceMixer& m) { m.pause(1); };
  const auto resume = [](VoiceMixer& m) { m.resume(1); };
  // A slider dragged down: a new gain every 60 frames, each before the last ramp has ended.
  std::vector<Cue> drag = {{0, startWith(fullScale(), 1.0f)}};
  for (int i = 1; i <= 20; ++i)
    drag.push_back({300u + 60u * i, gain(1.0f - 0.035f * static_cast<float>(i))});
  const float sineSlope = static_cast<float>(2.0 * std::numbers::pi / 100.0);
  const std::vector<RampCase> cases = {
      {"a start fades in from silence", 0.0f, {{0, startWith(fullScale(), 0.7f)}}, 0.7f},
      {"a rise, a fall and a change of mind halfway",
       0.0f,
       {{0, startWith(fullScale(), 0.7f)},
        {500, gain(0.1f)},
        {1000, gain(1.0f)},
        {1100, gain(0.0f)},
        {1500, gain(0.6f)}},
       0.6f},
      {"a slider dragged over many buffers", 0.0f, drag, 1.0f - 0.035f * 20.0f},
      {"a stop fades out to silence",
       0.0f,
       {{0, startWith(fullScale(), 1.0f)}, {1000, stop}},
       0.0f},
      {"a pause fades out, a resume fades back in",
       0.0f,
       {{0, startWith(fullScale(), 0.8f)}, {1000, pause}, {1100, gain(0.5f)}, {1500, resume}},
       0.5f},
      {"a resume halfway through a pause's fade",
       0.0f,
       {{0, startWith(fullScale(), 1.0f)}, {1000, pause}, {1100, resume}},
       1.0f},
      {"a sine stopped at its peak is not cut mid-waveform",
       sineSlope,
       {{0, startWith(sine441(), 1.0f)}, {1025, stop}},
       0.0f},
      {"a sine paused at its peak, resumed and stopped",
       sineSlope,
       {{0, startWith(sine441(), 1.0f)}, {1025, pause}, {1300, resume}, {1600, stop}},
       0.0f},
  };
  for (const RampCase& c : cases) {
    VoiceMixer mixer(1, kRate);
    ASSERT_EQ(mixer.rampFrames(), 221) << "5 ms at 44.1 kHz";
    const std::vector<float> heard = played(mixer, c.cues, 2000);
    // Gains lie in 0..1, so no ramp moves a full-scale sample more than 1/221 a frame.
    const float allowed = c.slope + 1.0f / static_cast<float>(mixer.rampFrames()) + 1e-5f;
    float largest = 0.0f;
    std::size_t where = 0;
    for (std::size_t i = 1; i < heard.size(); ++i) {
      const float jump = std::fabs(heard[i] - heard[i - 1]);
      if (jump > largest) {
        largest = jump;
        where = i;
      }
    }
    EXPECT_LE(largest, allowed) << c.name << ": at frame " << where;
    EXPECT_LT(heard.front(), 0.01f) << c.name << ": not from silence";
    EXPECT_EQ(heard.back(), c.settles) << c.name;
  }
}

TEST(VoiceMixer, AStopFadesOutAndFreesTheVoiceOnlyThen) {
  VoiceMixer mixer(1, kRate, 256, 4);
  ASSERT_TRUE(mixer.start(1, fullScale(), 1.0f, true));
  expectNear(left(mixed(mixer, 5)), {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, "faded in");
  mixer.stop(1);
  EXPECT_FALSE(mixer.holds(1));
  EXPECT_FALSE(mixer.start(2, fullScale(), 1.0f, true)) << "the slot is still fading out";
  expectNear(left(mixed(mixer, 2)), {0.75f, 0.5f}, "fading out");
  EXPECT_FALSE(mixer.start(2, fullScale(), 1.0f, true)) << "the slot is still fading out";
  expectNear(left(mixed(mixer, 3)), {0.25f, 0.0f, 0.0f}, "faded out");
  ASSERT_TRUE(mixer.start(2, fullScale(), 1.0f, true)) << "the slot is free once the fade ends";

  // A voice already silent (paused here) has nothing to fade: its stop frees it at once.
  mixed(mixer, 4);
  mixer.pause(2);
  expectNear(left(mixed(mixer, 5)), {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}, "paused");
  mixer.stop(2);
  mixed(mixer, 1);
  EXPECT_TRUE(mixer.start(3, fullScale(), 1.0f, true));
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
