// Bullet's small blocks come from free lists kept for the life of the process.
//
// Bullet allocates in the middle of play: when two bodies first come near each other it makes
// the pair's collision algorithm, and a compound shape's algorithm makes an array for its
// children. Those blocks are small and come and go as the car drives, so a free list per size
// class, filled once, serves them without touching the heap in a steady frame. Larger blocks
// (worlds, shapes, meshes, arrays of bodies) go to the heap as before.
#pragma once

#include <cstddef>

namespace kb {

// Routes every Bullet allocation of the process through the lists. Call before Bullet
// allocates anything (the physics world does it from a static initialiser); later calls do
// nothing. Under AddressSanitizer it does nothing, so the sanitizer sees every block.
void installBulletMemory();

namespace bullet_memory {
// The lists themselves, for tests: blocks of up to kLargestPooled bytes at any alignment up to
// kAlignment are pooled; anything else goes to the heap.
constexpr std::size_t kAlignment = 16;
constexpr std::size_t kLargestPooled = 512;
void* allocate(std::size_t size, int alignment);
void release(void* block);
}  // namespace bullet_memory

}  // namespace kb
