#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace kb {

namespace {

using bullet_memory::kAlignment;
using bullet_memory::kLargestPooled;

// Each block starts with a header of one alignment unit that says where it came from; the
// caller's bytes follow, so they keep the header's alignment.
struct Header {
  std::uint32_t sizeClass;  // index into the lists, or kFromHeap
  std::uint32_t offset;     // heap blocks: bytes from the heap's pointer to this header
};
static_assert(sizeof(Header) <= kAlignment);
constexpr std::uint32_t kFromHeap = 0xFFFFFFFFu;

constexpr std::array<std::size_t, 6> kClassBytes{16, 32, 64, 128, 256, kLargestPooled};
// Blocks made at start per class: a busy town's pairs and their arrays with room to spare
// (about 200 KB in all).
constexpr int kBlocksPerClass = 192;

struct FreeBlock {
  FreeBlock* next;
};

class Lists {
 public:
  Lists() {
    for (std::uint32_t c = 0; c < kClassBytes.size(); ++c)
      for (int i = 0; i < kBlocksPerClass; ++i) push(c, fresh(c));
  }

  void* allocate(std::size_t size, std::size_t alignment) {
    if (alignment > kAlignment || size > kLargestPooled) return fromHeap(size, alignment);
    std::uint32_t c = 0;
    while (kClassBytes[c] < size) ++c;
    std::unique_lock lock(mutex_);
    FreeBlock* block = heads_[c];
    if (block) {
      heads_[c] = block->next;
      return block;
    }
    lock.unlock();
    return fresh(c);  // the list ran dry: one more block, which stays in the list once freed
  }

  void release(void* payload) {
    if (!payload) return;
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(payload) - kAlignment);
    if (header->sizeClass == kFromHeap) {
      std::free(reinterpret_cast<char*>(header) - header->offset);
      return;
    }
    const std::lock_guard lock(mutex_);
    push(header->sizeClass, payload);
  }

 private:
  static void* fresh(std::uint32_t c) {
    // malloc's blocks are aligned for any standard type (16 bytes here), as the header needs.
    void* raw = std::malloc(kAlignment + kClassBytes[c]);
    if (!raw) throw std::bad_alloc();
    auto* header = static_cast<Header*>(raw);
    header->sizeClass = c;
    header->offset = 0;
    return static_cast<char*>(raw) + kAlignment;
  }

  static void* fromHeap(std::size_t size, std::size_t alignment) {
    alignment = alignment < kAlignment ? kAlignment : alignment;
    char* raw = static_cast<char*>(std::malloc(size + alignment + kAlignment));
    if (!raw) throw std::bad_alloc();
    // The first aligned address with room for the header before it.
    const auto at = reinterpret_cast<std::uintptr_t>(raw) + kAlignment;
    char* payload = raw + ((at + alignment - 1) / alignment * alignment - at) + kAlignment;
    auto* header = reinterpret_cast<Header*>(payload - kAlignment);
    header->sizeClass = kFromHeap;
    header->offset = static_cast<std::uint32_t>(reinterpret_cast<char*>(header) - raw);
    return payload;
  }

  void push(std::uint32_t c, void* payload) {
    auto* block = static_cast<FreeBlock*>(payload);
    block->next = heads_[c];
    heads_[c] = block;
  }

  std::mutex mutex_;
  std::array<FreeBlock*, kClassBytes.size()> heads_{};
};

// Made on first use and never destroyed: Bullet may free blocks from static destructors.
Lists& lists() {
  static Lists* const kLists = new Lists();
  return *kLists;
}

}  // namespace

void* bullet_memory::allocate(std::size_t size, int alignment) {
  return lists().allocate(size, alignment > 0 ? static_cast<std::size_t>(alignment) : 1);
}

void bullet_memory::release(void* block) {
  lists().release(block);
}

void installBulletMemory() {
#if !defined(__SANITIZE_ADDRESS__)
  static const bool kInstalled = [] {
    btAlignedAllocSetCustomAligned(bullet_memory::allocate, bullet_memory::release);
    return true;
  }();
  (void)kInstalled;
#endif
}

}  // namespace kb
