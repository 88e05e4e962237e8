#pragma once

#include <functional>

#include "assets/figure.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "desktop/seams.h"

namespace tivorel {

// The two mode screens.
enum class ModeScreen {
    manual,       // Form2
    measurement,  // Form4
};

// What a run shows and how it measures, read once from the command line; the windows take their
// figures, lines, rule and keys from it and hold no choice of their own.
struct RunSetup {
    Optotype optotype = Optotype::tumbling_e;
    Chart chart = kLogmarChart;
    // The person reads the chart in a mirror: the answer keys for left and right change places.
    bool mirrored = false;
    // How every figure meets the pixels: today's whole pixels, or each edge where the chart puts it.
    EdgeRule edges = EdgeRule::whole_pixels;
};

// What a mode screen uses from outside itself. A test can build one to open a mode screen alone.
struct ModeContext {
    Seams seams;
    // The three fields of the top screen as they stand, read at every presentation.
    std::function<CalibrationTexts()> calibration_texts;
    // END: the program ends at once.
    std::function<void()> end_program;
    RunSetup run{};
};

}  // namespace tivorel
