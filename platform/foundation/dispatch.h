#pragma once

#include <functional>

namespace foundation {

// The GUI thread is the main queue. Safe to call from any thread.
void dispatchMain(std::function<void()> work);
// Runs `work` on the main queue after `milliseconds`.
void dispatchMainAfter(int milliseconds, std::function<void()> work);
// Runs `work` on the shared background pool.
void dispatchBackground(std::function<void()> work);
// True on the GUI thread.
[[nodiscard]] bool isMainThread();

} // namespace foundation
