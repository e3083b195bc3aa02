// How long the start-up synthesis of every game sound takes, and its most expensive parts.
#include "platform/audio/sound_synth.h"

#include <benchmark/benchmark.h>

#include "platform/audio/sound_bank.h"

namespace {

void BM_BuildSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    // The bank lives for one pass, so freeing its clips is timed along with building them.
    kb::SoundBank bank = kb::SoundBank::buildDefault();
    benchmark::DoNotOptimize(bank.size());
  }
}
// Wall time: the bank builds on worker threads.
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on one thread, for the total cost.
void BM_BuildSerially(benchmark::State& state) {
  using kb::SoundSynth;
  for (auto _ : state) {
    kb::SoundBank bank;
    // Elements of a braced list are const, so each clip is copied into the loop variable and that
    // copy is moved into the bank. The timing therefore includes one copy per clip, with the whole
    // list alive until the loop ends.
    for (kb::AudioClip clip :
         {SoundSynth::click(), SoundSynth::type(), SoundSynth::engine(), SoundSynth::alarm(),
          SoundSynth::win(), SoundSynth::fail(), SoundSynth::crash(), SoundSynth::coin(),
          SoundSynth::musicMenu(), SoundSynth::musicGameplay(), SoundSynth::musicLevel()}) {
      bank.add(std::move(clip));
    }
    benchmark::DoNotOptimize(bank.size());
  }
}
BENCHMARK(BM_BuildSerially)->Unit(benchmark::kMillisecond);

// The generator is a template argument, so each instantiation registers as a separate benchmark.
// It must be callable with no arguments.
template <kb::AudioClip (*Make)()>
void BM_Clip(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    kb::AudioClip clip = Make();
    seconds = clip.lengthSeconds();
    benchmark::DoNotOptimize(clip.frameCount());
  }
  // Set once after the loop from the last clip, to be read against the time per pass: 20 seconds
  // of audio made in 10 ms is 2000 times faster than playback.
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_Clip<kb::SoundSynth::musicGameplay>)
    ->Name("musicGameplay")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip<kb::SoundSynth::musicMenu>)->Name("musicMenu")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip<kb::SoundSynth::crash>)->Name("crash")->Unit(benchmark::kMillisecond);

// Kept apart from BM_Clip because this call passes an argument, which Make cannot take.
void BM_Engine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kb::SoundSynth::engine(90.0f).frameCount());
}
BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
