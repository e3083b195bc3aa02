// Counting heap allocations: every malloc, calloc, realloc and operator new made by the calling
// thread is counted while the program links alloc_counter.cpp (the test programs and the
// benchmarks do). With tracing on, the call stacks of the first allocations are kept so a
// report can say where a steady frame allocates.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace kb::alloc {

struct Counts {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

// Whether allocations are counted at all: sanitizer builds bring their own allocator, so the
// counting hooks are left out there and every count reads 0.
bool counting();

// What this thread allocated since it started.
Counts thisThread();

// Keeps the call stacks of up to `stacks` allocations made by this thread from now on (while
// attributing, of those outside the attributed libraries only).
void startTracing(int stacks);
// Stops keeping call stacks and prints those kept, one frame per line as "module+0xoffset"
// (feed them to addr2line -f -C -e module).
void stopTracing(std::FILE* out);

// From now on, also counts the allocations of this thread whose call stack passes through a
// loaded library whose file name contains one of the given words (say, the OpenGL driver's),
// so a report can tell the driver's own allocations from the program's. Slow: for benchmarks
// that count, not for ones that time.
void startAttributing(std::initializer_list<const char*> libraryWords);
void stopAttributing();
// What this thread allocated from inside those libraries since attributing began.
Counts attributedThisThread();

// Allocations made by this thread between construction and now.
class Scope {
 public:
  Scope() : start_(thisThread()) {}
  Counts counted() const {
    const Counts now = thisThread();
    return {now.allocations - start_.allocations, now.bytes - start_.bytes};
  }

 private:
  Counts start_;
};

}  // namespace kb::alloc
