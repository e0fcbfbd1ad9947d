#pragma once

namespace demo {

// The allocator's way with freed memory. Left to itself, glibc hands the top of its heap back to
// the system once 128 KB of it are free and takes it again for the next request: with many
// connections whose bodies come and go, the service spends its time unmapping and mapping pages,
// and each unmapping interrupts every processor its threads ran on. So the heap keeps what it
// freed up to a few megabytes, and buffers too large for that are mapped on their own and handed
// back as they are freed; what a crowd of requests left behind goes back with trimHeap().
void keepFreedMemoryNearby();
// Hands the heap's free memory back to the system.
void trimHeap();

} // namespace demo
