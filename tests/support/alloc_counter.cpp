// The counting hooks. malloc and friends forward to glibc's own entry points, and operator new
// is built on them, so each allocation is counted exactly once.
#include "support/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace kb::alloc {
namespace {

constexpr int kMaxStacks = 64;
constexpr int kDepth = 24;

struct Stack {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  std::size_t bytes = 0;
};

thread_local std::uint64_t tAllocations = 0;
thread_local std::uint64_t tBytes = 0;
thread_local int tTraceLeft = 0;
thread_local bool tInHook = false;
thread_local std::array<Stack, kMaxStacks> tStacks;
thread_local int tStackCount = 0;

void note(std::size_t bytes) {
  ++tAllocations;
  tBytes += bytes;
  if (tTraceLeft > 0 && !tInHook) {
    tInHook = true;
    --tTraceLeft;
    Stack& s = tStacks[tStackCount++];
    s.depth = backtrace(s.frames.data(), kDepth);
    s.bytes = bytes;
    tInHook = false;
  }
}

}  // namespace

Counts thisThread() { return {tAllocations, tBytes}; }

void startTracing(int stacks) {
  // backtrace() loads its unwinder on first use, which allocates: do that before counting.
  void* warm[2];
  tInHook = true;
  backtrace(warm, 2);
  tInHook = false;
  tStackCount = 0;
  tTraceLeft = stacks < kMaxStacks ? stacks : kMaxStacks;
}

void stopTracing(std::FILE* out) {
  tTraceLeft = 0;
  tInHook = true;
  for (int i = 0; i < tStackCount; ++i) {
    const Stack& s = tStacks[i];
    std::fprintf(out, "allocation %d (%zu bytes):\n", i + 1, s.bytes);
    for (int f = 1; f < s.depth; ++f) {
      Dl_info info{};
      if (dladdr(s.frames[f], &info) && info.dli_fname) {
        const auto offset = static_cast<char*>(s.frames[f]) - static_cast<char*>(info.dli_fbase);
        std::fprintf(out, "  %s+0x%tx\n", info.dli_fname, offset - 1);
      } else {
        std::fprintf(out, "  %p\n", s.frames[f]);
      }
    }
  }
  tStackCount = 0;
  tInHook = false;
}

}  // namespace kb::alloc

extern "C" {

void* malloc(std::size_t size) {
  kb::alloc::note(size);
  return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
  kb::alloc::note(n * size);
  return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
  kb::alloc::note(size);
  return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

}  // extern "C"

namespace {
void* allocate(std::size_t size) {
  if (void* p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  kb::alloc::note(size);
  if (void* p = __libc_memalign(static_cast<std::size_t>(align), size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
