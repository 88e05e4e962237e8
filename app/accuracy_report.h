#pragma once

#include <iosfwd>
#include <optional>

#include "assets/figure.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "core/presentation.h"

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
// the chart given: the eleven logMAR lines, or the school's three. A crowded chart's report notes
// the flankers' spacing.
int run_accuracy_report(const QCommandLineParser& parser, Optotype optotype, ChartLines lines,
                        Crowding crowding, const QLocale& language, std::ostream& out, std::ostream& err);

}  // namespace tivorel
