#pragma once

#include "core/presentation.h"
#include "core/staircase.h"
#include "screens/mode_window.h"

namespace tivorel {

// Form4's fields: 0 at program start, kept for the whole run whatever happens to the window.
struct Form4Fields {
    PresentationState presentation;  // houkou, zenkai
    StaircaseCounters counters;      // seikaisu, fuseikaisu
};

// The measurement-mode screen.
class Form4 final : public ModeWindow {
public:
    Form4(Form4Fields& fields, const ModeContext& context);

    void load() override;

private:
    void hyoji();

    Form4Fields& fields_;
};

}  // namespace tivorel
