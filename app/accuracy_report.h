#pragma once

#include <iosfwd>
#include <optional>

#include "assets/figure.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "core/presentation.h"
#include "screens/mode_context.h"

class QCommandLineParser;
class QLocale;

namespace tivorel {

// `tivorel --accuracy --distance CM --vertical MM --horizontal MM [--pixel-ratio R] [--optotype NAME]
// [--crowded]`: how truly the mode screens draw each level of the optotype for that calibration, printed
// without opening any window.

void add_accuracy_report_options(QCommandLineParser& parser);

// Whether the parsed command line asks for the report (--accuracy, or its --pixel-ratio).
bool accuracy_report_requested(const QCommandLineParser& parser);

// Whether the parsed command line gives one of the calibration's values, which the report and the
// top screen both take.
bool calibration_given(const QCommandLineParser& parser);

// The top screen's three fields at start as the command line gives them, each text as given and an
// option not given empty. A value is checked as the report checks it: with one unusable says which
// and why on err and gives nothing.
std::optional<CalibrationTexts> read_starting_calibration(const QCommandLineParser& parser,
                                                          std::ostream& err);

// Prints the report on out and gives 0; with a value missing or unusable says which and why on err
// and gives 2, the status of any unusable command line. Numbers are read and written with the decimal mark of
// the regional settings; lists in the sentences as language writes them. The rows are the lines of
// the chart the run shows: its lines, optotype and edge rule. With sub-pixel edges the drawn sizes
// and bands are the painted picture's effective widths, in hundredths of a pixel; a crowded run's
// report notes the flankers' spacing.
int run_accuracy_report(const QCommandLineParser& parser, const RunSetup& run, const QLocale& language,
                        std::ostream& out, std::ostream& err);

}  // namespace tivorel
