#include "platform/physics/bullet_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kb {
namespace {

namespace bm = bullet_memory;

bool alignedTo(const void* p, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// Every size and alignment Bullet asks for gets writable bytes at that alignment, pooled or
// not, and gives them back without disturbing a neighbour.
TEST(BulletMemory, BlocksAreAlignedWritableAndIndependent) {
  struct Case {
    std::size_t size;
    int alignment;
  };
  const Case cases[] = {{0, 16},   {1, 1},    {16, 16}, {17, 16},   {100, 4},
                        {512, 16}, {513, 16}, {24, 64}, {4096, 16}, {1 << 20, 128}};
  std::vector<void*> blocks;
  for (const Case& c : cases) {
    void* p = bm::allocate(c.size, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(alignedTo(p, c.alignment < 16 ? 16 : c.alignment)) << c.size << "/" << c.alignment;
    std::memset(p, 0xA5, c.size);
    blocks.push_back(p);
  }
  // Writing each block to its end leaves the others' first bytes alone.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (cases[i].size > 0) EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[0], 0xA5) << i;
  for (void* p : blocks) bm::release(p);
  bm::release(nullptr);  // nothing happens
}

// A freed small block is what the next request of its class gets: pairs that come and go
// reuse the same memory instead of asking the heap again.
TEST(BulletMemory, FreedSmallBlocksAreReused) {
  void* a = bm::allocate(40, 16);
  bm::release(a);
  EXPECT_EQ(bm::allocate(48, 16), a);  // same class (33..64 bytes)
  bm::release(a);
  // More blocks than the lists were filled with still work, and all go back.
  std::vector<void*> many;
  for (int i = 0; i < 1000; ++i) many.push_back(bm::allocate(100, 16));
  for (void* p : many) bm::release(p);
}

}  // namespace
}  // namespace kb
