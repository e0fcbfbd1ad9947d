#pragma once

#include <QtGlobal>

namespace demo {

// The allocator's way with freed memory. Left to itself, glibc hands the top of its heap back to
// the system once 128 KB of it are free and takes it again for the next request: with many
// connections whose bodies come and go, the service spends its time unmapping and mapping pages,
// and each unmapping interrupts every processor its threads ran on. So the heap keeps what it
// freed up to a few megabytes, and buffers too large for that are mapped on their own and handed
// back as they are freed; what a crowd of requests left behind goes back with a HeapTrimmer.
void keepFreedMemoryNearby();

// Hands the heap's free memory back to the system whenever far more of it is resident than the
// heap keeps, whatever the traffic. Free memory that lies below memory in use stays resident
// however long it has been free: only a trim gives it back.
class HeapTrimmer {
public:
    // Far more than the heap keeps.
    static constexpr qint64 kTrimmedPastBytes = 32 * 1024 * 1024;

    HeapTrimmer();
    // Trims when the resident bytes the heap does not use have grown by more than kTrimmedPastBytes
    // from the fewest seen since the last trim: true then. Measured so, free memory a trim already
    // gave back, and what is resident outside the heap, do not count.
    bool trimWhenHoldingTooMuch();

private:
    [[nodiscard]] static qint64 residentUnusedBytes();

    qint64 _unusedAfterTrim = 0;
};

} // namespace demo
