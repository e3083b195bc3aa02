// Cost of the input service's frame start and of the named reads a frame of play makes.
#include <benchmark/benchmark.h>

#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace {

void BM_BeginFrameWithEvents(benchmark::State& state) {
  kb::Input in;
  const int events = static_cast<int>(state.range(0));
  bool down = true;
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) in.injectPointer({float(i), float(i)}, 0, down);
    in.injectKey(kb::KeyCode::D, down);
    down = !down;
    in.beginFrame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_BeginFrameWithEvents)->Arg(0)->Arg(8)->Arg(64);

// What the character and the car read each frame, with the virtual layer on.
void BM_NamedReadsThroughVirtualLayer(benchmark::State& state) {
  kb::Input in;
  kb::VirtualInput vi;
  in.setVirtualInput(&vi);
  for (const char* name : {"Horizontal", "Vertical", "Jump", "Brake", "Handbrake", "Horn"})
    vi.SetButtonDown(name);
  in.beginFrame(1.0f / 60.0f);
  for (auto _ : state) {
    float sum = in.getAxis("Horizontal") + in.getAxisRaw("Vertical") + in.getAxis("Mouse X");
    bool b = in.getButton("Jump") || in.getButtonDown("Brake");
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_NamedReadsThroughVirtualLayer);

}  // namespace

BENCHMARK_MAIN();
