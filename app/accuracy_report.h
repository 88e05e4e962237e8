#pragma once

#include <iosfwd>

#include "assets/figure.h"
#include "core/chart.h"

class QCommandLineParser;
class QLocale;

namespace tivorel {

// `tivorel --accuracy --distance CM --vertical MM --horizontal MM [--pixel-ratio R] [--optotype NAME]`:
// how truly the mode screens draw each level of the optotype for that calibration, printed without
// opening any window.

void add_accuracy_report_options(QCommandLineParser& parser);

// Whether the parsed command line asks for the report or gives one of its values.
bool accuracy_report_requested(const QCommandLineParser& parser);

// Prints the report on out and gives 0; with a value missing or unusable says which and why on err
// and gives 2, the status of any unusable command line. Numbers are read and written with the decimal mark of
// the regional settings; lists in the sentences as language writes them. The rows are the lines of
// the chart given: the eleven logMAR lines, or the school's three. With sub-pixel edges the drawn
// sizes and bands are the painted picture's effective widths, in hundredths of a pixel.
int run_accuracy_report(const QCommandLineParser& parser, Optotype optotype, ChartLines lines, EdgeRule edges,
                        const QLocale& language, std::ostream& out, std::ostream& err);

}  // namespace tivorel
