/*
 * Tunes glibc's malloc so that freed memory stays in the heap, and trims only when resident but
 * unused memory has grown far past that. On other C libraries the tuning and trimming compile
 * away, and the measure reads 0.
 */
#include "demo-service/heap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace demo {

namespace {
// Above a form and the buffers around it, below an upload's body.
constexpr int kLargestHeapBlockBytes = 256 * 1024;
constexpr int kKeptFreeBytes = 8 * 1024 * 1024;

qint64 residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long long pages = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &pages, &resident) == 2;
    std::fclose(statm);
    // The second number in statm is the resident size in pages, so it is multiplied by the page
    // size. A failed read gives 0.
    return read ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}
} // namespace

void keepFreedMemoryNearby() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

static_assert(HeapTrimmer::kTrimmedPastBytes > kKeptFreeBytes);

HeapTrimmer::HeapTrimmer()
    : _unusedAfterTrim(residentUnusedBytes()) {}

qint64 HeapTrimmer::residentUnusedBytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Resident bytes less the bytes in allocated heap and mmapped blocks leaves free heap plus
    // anything resident outside malloc.
    return residentBytes() - static_cast<qint64>(heap.uordblks + heap.hblkhd);
#else
    return 0;
#endif
}

bool HeapTrimmer::trimWhenHoldingTooMuch() {
    const qint64 unused = residentUnusedBytes();
    // Example: with a low of 10 MB since the last trim, 45 MB now is 35 MB past it, which is over
    // 32 MB, so it trims.
    _unusedAfterTrim = std::min(_unusedAfterTrim, unused);
    if (unused - _unusedAfterTrim <= kTrimmedPastBytes) {
        return false;
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    _unusedAfterTrim = residentUnusedBytes();
    return true;
}

} // namespace demo
