#pragma once

#include <iosfwd>

#include "core/chart.h"

class QCommandLineParser;

namespace tivorel {

// `tivorel --reliability [--spread S] [--lapse L] [--distribution]`: how much the result of one
// measurement varies by chance, exactly, for a model observer at each line of the chart, printed
// without opening any window.

void add_reliability_report_options(QCommandLineParser& parser);

// Whether the parsed command line asks for the report or gives one of its values.
bool reliability_report_requested(const QCommandLineParser& parser);

// Prints the report on out and gives 0; with a value unusable says which and why on err and gives 2.
// Numbers are read, and written in the sentences, with the decimal mark of the regional settings;
// the tables, which scripts read, always use a full stop.
// With the school's screening chart it prints the chance of each grade instead.
int run_reliability_report(const QCommandLineParser& parser, const Chart& chart, std::ostream& out,
                           std::ostream& err);

}  // namespace tivorel
