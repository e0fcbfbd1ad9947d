#include "demo-service/heap.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace demo {

namespace {
// Above a form and the buffers around it, below an upload's body.
constexpr int kLargestHeapBlockBytes = 256 * 1024;
constexpr int kKeptFreeBytes = 8 * 1024 * 1024;
} // namespace

void keepFreedMemoryNearby() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

void trimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace demo
