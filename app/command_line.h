#pragma once

#include <optional>

#include <QStringList>

#include "screens/mode_context.h"

namespace tivorel {

// What the command line asks of the program.
struct CommandLineRequest {
    // Set when the command line was answered on the terminal: the program ends with this status.
    std::optional<int> exit_status;
    // What the windows show and how they measure (--optotype, --screening, --descending, --decimal,
    // --mirror, --crowded), and the top screen's calibration at start (--distance, --vertical,
    // --horizontal).
    RunSetup run{};
};

// Reads the program's arguments (the first one is the program itself). What the command line asks
// is answered here on the terminal: --help and --version on standard output, an option it does not
// know or cannot use with a short usage on standard error. Otherwise the windows open, with the
// optotype asked for.
CommandLineRequest read_command_line(const QStringList& arguments);

// Reads the class list named in `records` for the run. When it cannot be one, nothing is read and
// why is told on standard error, naming the file and the line, and returned in the user's language.
std::optional<QString> open_class_list(RecordSetup& records);

}  // namespace tivorel
