#pragma once

#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>

// A thread whose event loop runs one repeating timer; each firing runs `fire` on this thread.
// Cancelling stops the firings and ends the loop; destruction cancels and waits for the thread.
class RefreshThread : public QThread {
    Q_OBJECT

public:
    RefreshThread(std::chrono::milliseconds interval, std::function<void()> fire);
    ~RefreshThread() override;

    [[nodiscard]] std::chrono::milliseconds interval() const { return _interval; }
    void cancel();
    // Stays true once cancelled, also after the thread has finished (an interruption request
    // reads false then).
    [[nodiscard]] bool isCancelled() const { return _cancelled; }

protected:
    void run() override;

private:
    std::chrono::milliseconds _interval;
    std::function<void()> _fire;
    std::atomic<bool> _cancelled = false;
};
