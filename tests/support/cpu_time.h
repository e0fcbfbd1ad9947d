#pragma once

#include <QtGlobal>
#include <ctime>
#include <pthread.h>

// What the app spends, user and system time together, as opposed to what the wall clock shows: a
// machine busy with other work delays a thread, but does not add to its CPU time.
namespace cpu_time {

enum class Scope {
    // The thread that made the timer, whichever thread reads it.
    ThisThread,
    // Every thread of the process: for work that the main thread hands to others and waits for.
    WholeProcess,
};

// Reads one CPU clock like QElapsedTimer reads the wall clock.
class Timer {
public:
    explicit Timer(Scope scope = Scope::ThisThread) {
        if (scope == Scope::WholeProcess || pthread_getcpuclockid(pthread_self(), &_clock) != 0) {
            _clock = CLOCK_PROCESS_CPUTIME_ID;
        }
        start();
    }

    void start() { _started = now(); }
    [[nodiscard]] qint64 nsecsElapsed() const { return now() - _started; }
    [[nodiscard]] qint64 elapsed() const { return nsecsElapsed() / 1'000'000; }
    // The time elapsed, and starts again from now.
    qint64 restartNsecs() {
        const qint64 at = now();
        const qint64 spent = at - _started;
        _started = at;
        return spent;
    }

private:
    [[nodiscard]] qint64 now() const {
        timespec spent{};
        clock_gettime(_clock, &spent);
        return qint64(spent.tv_sec) * 1'000'000'000 + spent.tv_nsec;
    }

    clockid_t _clock = CLOCK_THREAD_CPUTIME_ID;
    qint64 _started = 0;
};

} // namespace cpu_time
