#pragma once

#include "core/presentation.h"
#include "core/series.h"
#include "core/staircase.h"

namespace tivorel {

// The fields of the two mode screens that outlive their windows: 0 at program start, kept for the
// whole run whatever happens to the window.

// Form2's fields.
struct Form2Fields {
    SeriesFields series;             // teijikaisu, kankaku, kaisu
    PresentationState presentation;  // houkou, zenkai
};

// Form4's fields.
struct Form4Fields {
    PresentationState presentation;  // houkou, zenkai
    StaircaseCounters counters;      // seikaisu, fuseikaisu
};

}  // namespace tivorel
