#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace tivorel::testing {

class VirtualTimer;

// Time that moves only when a test says so. Ticks run one after the other, like events on the
// user-interface thread; two ticks due at the same instant run in the order their timers started.
class VirtualClock {
public:
    std::int64_t now() const { return now_; }

    // Runs every tick due up to and including `time`, then stands at `time`.
    void run_until(std::int64_t time);
    void run_for(std::int64_t duration) { run_until(now_ + duration); }

private:
    friend class VirtualTimer;

    VirtualTimer* next_due(std::int64_t limit) const;

    std::int64_t now_ = 0;
    std::uint64_t starts_ = 0;
    std::vector<VirtualTimer*> timers_;
};

// A repeating timer like the window system's: the first tick one period after start(), then one
// every period until stop(). start() on a running timer starts its count afresh.
class VirtualTimer {
public:
    VirtualTimer(VirtualClock& clock, std::function<void()> on_tick)
        : clock_(clock), on_tick_(std::move(on_tick)) {
        clock_.timers_.push_back(this);
    }
    ~VirtualTimer() { std::erase(clock_.timers_, this); }
    VirtualTimer(const VirtualTimer&) = delete;
    VirtualTimer& operator=(const VirtualTimer&) = delete;

    void start(std::int32_t period_ms) {
        period_ = period_ms;
        due_ = clock_.now_ + period_ms;
        started_as_ = ++clock_.starts_;
        active_ = true;
    }
    void stop() { active_ = false; }
    bool active() const { return active_; }
    std::int32_t period() const { return period_; }
    // When it ticks next; meaningful while active.
    std::int64_t due() const { return due_; }

private:
    friend class VirtualClock;

    VirtualClock& clock_;
    std::function<void()> on_tick_;
    bool active_ = false;
    std::int32_t period_ = 0;
    std::int64_t due_ = 0;
    std::uint64_t started_as_ = 0;
};

inline VirtualTimer* VirtualClock::next_due(std::int64_t limit) const {
    VirtualTimer* next = nullptr;
    for (VirtualTimer* timer : timers_) {
        if (!timer->active_ || timer->due_ > limit) {
            continue;
        }
        if (next == nullptr || timer->due_ < next->due_ ||
            (timer->due_ == next->due_ && timer->started_as_ < next->started_as_)) {
            next = timer;
        }
    }
    return next;
}

inline void VirtualClock::run_until(std::int64_t time) {
    // A timer started with no positive period would tick forever; fail instead of hanging.
    constexpr int kMostTicksPerRun = 100000;
    int ticks = 0;
    while (VirtualTimer* timer = next_due(time)) {
        if (++ticks > kMostTicksPerRun) {
            throw std::runtime_error("a virtual timer ticks without letting time pass");
        }
        now_ = timer->due_;
        timer->due_ += timer->period_;
        timer->on_tick_();
    }
    now_ = std::max(now_, time);
}

}  // namespace tivorel::testing
