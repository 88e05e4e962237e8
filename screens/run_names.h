#pragma once

#include "core/record_log.h"
#include "screens/mode_context.h"

namespace tivorel {

// How the run measures, in the words of the records and their printed list: the one place where a
// new chart, optotype or presentation gets its name.
MeasurementNames measurement_names(const RunSetup& run);

}  // namespace tivorel
