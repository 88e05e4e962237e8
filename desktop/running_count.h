#pragma once

#include <chrono>

#include <QMutex>
#include <QWaitCondition>

namespace tivorel {

// How many threads of one kind are on their way, for the program's end: a thread waiting on a
// printer or a disk that never answers can be neither stopped nor joined, so the process ends
// around it once the wait is over (app/main.cpp).
class RunningCount {
public:
    void started();
    void ended();
    // Whether none is on its way, waiting at most limit for the last to end.
    bool none_within(std::chrono::milliseconds limit);

private:
    QMutex mutex_;
    QWaitCondition none_running_;
    int running_ = 0;
};

}  // namespace tivorel
