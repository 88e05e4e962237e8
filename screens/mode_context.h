#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "assets/figure.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "core/presentation.h"
#include "desktop/record_files.h"
#include "desktop/seams.h"

namespace tivorel {

// The two mode screens.
enum class ModeScreen {
    manual,       // Form2
    measurement,  // Form4
};

// The class list a run keeps its results in (--record).
struct RecordSetup {
    QString file;  // empty until the desktop's file dialog has asked for it
    // The list as read before any window opened; nothing until the file is chosen.
    std::shared_ptr<const OpenedSheet> opened{};

    friend bool operator==(const RecordSetup&, const RecordSetup&) = default;
};

// What a run shows and how it measures, read once from the command line; the windows take their
// figures, lines, rule and keys from it and hold no choice of their own.
struct RunSetup {
    friend bool operator==(const RunSetup&, const RunSetup&) = default;

    Optotype optotype = Optotype::tumbling_e;
    Chart chart = kLogmarChart;
    // The person reads the chart in a mirror: the answer keys for left and right change places.
    bool mirrored = false;
    // The top screen's three fields at start, as given on the command line; an empty one as designed.
    CalibrationTexts calibration{};
    // Each presentation shows the optotype among four flankers (字づまり) instead of alone.
    Crowding crowding = Crowding::single;
    std::optional<RecordSetup> records{};
    // How every figure meets the pixels: today's whole pixels, or each edge where the chart puts it.
    EdgeRule edges = EdgeRule::whole_pixels;
};

// A measurement's result as the measurement screen shows it.
struct MeasuredResult {
    EndTest end;
    ResultTexts texts;
    std::string distance;  // Text1 as typed
    std::string decimal_mark;
};

// What a mode screen uses from outside itself. A test can build one to open a mode screen alone.
struct ModeContext {
    Seams seams;
    // The three fields of the top screen as they stand, read at every presentation.
    std::function<CalibrationTexts()> calibration_texts;
    // END: the program ends at once.
    std::function<void()> end_program;
    RunSetup run{};
    // Takes each result before the screen shows it; empty when the run keeps no records.
    std::function<void(const MeasuredResult&)> measured{};
};

}  // namespace tivorel
