#include "desktop/running_count.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace tivorel {

void RunningCount::started() {
    const QMutexLocker locker(&mutex_);
    ++running_;
}

void RunningCount::ended() {
    const QMutexLocker locker(&mutex_);
    --running_;
    none_running_.wakeAll();
}

bool RunningCount::none_within(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    const QMutexLocker locker(&mutex_);
    while (running_ > 0) {
        if (!none_running_.wait(&mutex_, deadline)) {
            return running_ == 0;
        }
    }
    return true;
}

}  // namespace tivorel
