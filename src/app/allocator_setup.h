// How the C library's allocator is set up for the game, before anything allocates much.
#pragma once

namespace kb {

// Large blocks (the sound synthesiser's scratch canvases, a model's parse buffers) are mapped
// on their own and go back to the system when freed, instead of staying in the heap of the
// thread that made them; the heap's free top is kept up to 8 MiB, so steady frames make no
// system calls for memory. Call once, first thing in main() (the benchmarks do it too).
void setUpAllocator();

}  // namespace kb
