#include "app/allocator_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kb {

void setUpAllocator() {
#if defined(__GLIBC__)
  // glibc raises its threshold for mapping a block on its own to the size of each mapped block
  // freed (up to 32 MiB), so after the first scratch buffer is freed every later one comes from
  // a heap and stays resident there: 8 MiB more at the peak of a level with music playing.
  // Setting the thresholds turns that off.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

}  // namespace kb
