#pragma once

#include <functional>

#include "core/random_source.h"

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

// What the windows use from outside the program. The app builds the real ones; a test builds its
// own to count beeps, fix the draws and keep its process alive when the program ends.
struct Seams {
    Bell& bell;
    RandomSource& random;
    // Leaves every running event loop; called once, when the program ends.
    std::function<void()> exit_event_loops;
};

}  // namespace tivorel
