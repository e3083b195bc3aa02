// The counting hooks. malloc and friends forward to glibc's own entry points, and operator new
// is built on them, so each allocation is counted exactly once.
#include "support/alloc_counter.h"

// Sanitizers replace malloc themselves (and ThreadSanitizer calls it while it starts, before
// an instrumented hook could run), so the hooks are only built without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KB_ALLOC_HOOKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KB_ALLOC_HOOKS 0
#endif
#endif
#ifndef KB_ALLOC_HOOKS
#define KB_ALLOC_HOOKS 1
#endif

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
// glibc's own entry points, declared here by hand. The hooks must call these and not malloc, which
// would lead back into the hook without end.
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

// The counters are per thread, so no lock is needed and a test sees only the allocations of its
// own thread.
thread_local std::uint64_t tAllocations = 0;
thread_local std::uint64_t tBytes = 0;
thread_local int tTraceLeft = 0;
// While set, note() ignores allocations, so those made by the tracing code itself are neither
// counted nor able to recurse into it.
thread_local bool tInHook = false;
thread_local std::array<Stack, kMaxStacks> tStacks;
thread_local int tStackCount = 0;

struct Range {
  std::uintptr_t lo = 0, hi = 0;
};
constexpr int kMaxRanges = 64;
thread_local std::array<Range, kMaxRanges> tRanges;
thread_local int tRangeCount = 0;
thread_local bool tAttributing = false;
thread_local std::uint64_t tAttributed = 0;
thread_local std::uint64_t tAttributedBytes = 0;

// Walks up to 48 frames of the current call stack and reports whether one of them lies in a
// recorded range, whose upper bound is exclusive. It thus also catches an allocation made by
// another library on a wanted library's behalf.
bool fromAttributedLibrary() {
  std::array<void*, 48> frames{};
  const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
  for (int f = 0; f < n; ++f) {
    const auto at = reinterpret_cast<std::uintptr_t>(frames[f]);
    for (int r = 0; r < tRangeCount; ++r)
      if (at >= tRanges[r].lo && at < tRanges[r].hi) return true;
  }
  return false;
}

// Called by the hooks before the memory is requested. The totals include attributed allocations,
// which are counted a second time in their own pair. With the hooks left out nothing calls it,
// hence the attribute.
[[maybe_unused]] void note(std::size_t bytes) {
  // The counter's own: backtrace() now and then allocates as it reads a library's unwind data.
  if (tInHook) return;
  ++tAllocations;
  tBytes += bytes;
  bool attributed = false;
  if (tAttributing) {
    tInHook = true;
    attributed = fromAttributedLibrary();
    if (attributed) {
      ++tAttributed;
      tAttributedBytes += bytes;
    }
    tInHook = false;
  }
  // While attributing, only the program's own allocations are traced.
  if (tTraceLeft > 0 && !attributed) {
    tInHook = true;
    --tTraceLeft;
    // The index stays below kMaxStacks: tracing starts with tStackCount at 0 and at most 64 left,
    // and each stack recorded moves both by one.
    Stack& s = tStacks[tStackCount++];
    s.depth = backtrace(s.frames.data(), kDepth);
    s.bytes = bytes;
    tInHook = false;
  }
}

}  // namespace

Counts thisThread() {
  return {tAllocations, tBytes};
}

void startTracing(int stacks) {
  // backtrace() loads its unwinder on first use, which allocates: do that before counting.
  void* warm[2];
  tInHook = true;
  backtrace(warm, 2);
  tInHook = false;
  tStackCount = 0;
  tTraceLeft = stacks < kMaxStacks ? stacks : kMaxStacks;
}

// Records where the code of the matching libraries lies in memory; a word matches anywhere in a
// library's path. Only libraries loaded by now are seen, so one loaded later needs a new call.
void startAttributing(std::initializer_list<const char*> words) {
  // dl_iterate_phdr takes a plain function pointer, so the lambda can capture nothing and gets the
  // words through the data pointer.
  struct Ask {
    std::initializer_list<const char*> words;
  } ask{words};
  tInHook = true;
  tRangeCount = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const auto& want = static_cast<Ask*>(data)->words;
        if (!info->dlpi_name) return 0;
        bool match = false;
        for (const char* w : want) match = match || std::strstr(info->dlpi_name, w);
        if (!match) return 0;
        for (int i = 0; i < info->dlpi_phnum && tRangeCount < kMaxRanges; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          // Return addresses point into code, so only loaded executable segments count. With a
          // base of 0x7000, a segment at 0x1000 of size 0x500 gives the range 0x8000 up to 0x8500.
          if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
          const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
          tRanges[tRangeCount++] = {lo, lo + ph.p_memsz};
        }
        return 0;
      },
      &ask);
  void* warm[2];
  backtrace(warm, 2);
  tInHook = false;
  tAttributed = 0;
  tAttributedBytes = 0;
  // With no match it stays off, which spares note() a stack walk on each allocation.
  tAttributing = tRangeCount > 0;
}

void stopAttributing() {
  tAttributing = false;
}

Counts attributedThisThread() {
  return {tAttributed, tAttributedBytes};
}

void stopTracing(std::FILE* out) {
  tTraceLeft = 0;
  tInHook = true;
  for (int i = 0; i < tStackCount; ++i) {
    const Stack& s = tStacks[i];
    std::fprintf(out, "allocation %d (%zu bytes):\n", i + 1, s.bytes);
    // Frame 0 lies in the hook itself and is skipped.
    for (int f = 1; f < s.depth; ++f) {
      Dl_info info{};
      if (dladdr(s.frames[f], &info) && info.dli_fname) {
        const auto offset = static_cast<char*>(s.frames[f]) - static_cast<char*>(info.dli_fbase);
        // A return address points just past the call, so one is taken off to land within it: an
        // offset of 0x1235 is printed as +0x1234, which a symbolizer maps to the calling line.
        std::fprintf(out, "  %s+0x%tx\n", info.dli_fname, offset - 1);
      } else {
        std::fprintf(out, "  %p\n", s.frames[f]);
      }
    }
  }
  tStackCount = 0;
  tInHook = false;
}

// False in sanitizer builds, where the counts stay at zero whatever is allocated; ask this before
// reading a zero as no allocations.
bool counting() {
  return KB_ALLOC_HOOKS != 0;
}

}  // namespace kb::alloc

#if KB_ALLOC_HOOKS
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
  // Counts as one allocation of the full new size: growing 100 bytes to 150 adds 150, not 50.
  kb::alloc::note(size);
  return __libc_realloc(p, size);
}

void free(void* p) {
  __libc_free(p);
}

}  // extern "C"

namespace {
void* allocate(std::size_t size) {
  // malloc here is the hook above, which does the counting. A size of 0 is raised to 1, as malloc
  // may return null for 0 and operator new may not.
  if (void* p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  // This path goes round the malloc hook, so it must note the size itself.
  kb::alloc::note(size);
  if (void* p = __libc_memalign(static_cast<std::size_t>(align), size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return allocateAligned(size, a);
}
void operator delete(void* p) noexcept {
  free(p);
}
void operator delete[](void* p) noexcept {
  free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  free(p);
}
// glibc's free also takes blocks from memalign, so the aligned forms need no path of their own.
void operator delete(void* p, std::align_val_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  free(p);
}
#endif  // KB_ALLOC_HOOKS
