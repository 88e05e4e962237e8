#pragma once

#include <functional>

#include "core/random_source.h"
#include "desktop/hard_copy.h"
#include "desktop/record_files.h"
#include "desktop/window_timer.h"

namespace tivorel {

// The alert sound of a presentation.
class Bell {
public:
    virtual ~Bell() = default;
    virtual void ring() = 0;
};

// The system's standard alert sound.
class SystemBell final : public Bell {
public:
    void ring() override;
};

// Everything the program uses from outside itself, and the only way it reaches the windows. The app
// builds the real ones; a test builds its own to count beeps, fix the draws, move time, print to a
// file and keep its process alive when the program ends.
struct Seams {
    Bell& bell;
    RandomSource& random;
    // Makes every timer of a window.
    TimerFactory make_timer;
    // Where the hard copy of the measurement screen goes.
    HardCopyPrinter& printer;
    // Leaves every running event loop; called once, when the program ends. Mode screens never call
    // it, so one opened alone may leave it empty.
    std::function<void()> exit_event_loops;
    // Where a run's records go (--record); the system's disk when none is given.
    RecordDisk* record_disk = nullptr;
};

}  // namespace tivorel
