#pragma once

#include <QThread>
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
    [[nodiscard]] bool isCancelled() const { return isInterruptionRequested(); }

protected:
    void run() override;

private:
    std::chrono::milliseconds _interval;
    std::function<void()> _fire;
};
