#pragma once

#include <optional>

#include <QStringList>

namespace tivorel {

// Reads the program's arguments (the first one is the program itself). What the command line asks
// is answered here on the terminal: --help and --version on standard output, an option it does not
// know with a short usage on standard error. Returns the exit status of such an answer, or no value
// when the program should open its windows as usual.
std::optional<int> answer_on_terminal(const QStringList& arguments);

}  // namespace tivorel
