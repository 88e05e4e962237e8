#pragma once

#include "core/presentation.h"
#include "core/series.h"
#include "screens/mode_window.h"

namespace tivorel {

// Form2's fields: 0 at program start, kept for the whole run whatever happens to the window.
struct Form2Fields {
    SeriesFields series;             // teijikaisu, kankaku, kaisu
    PresentationState presentation;  // houkou, zenkai
};

// The manual-mode screen.
class Form2 final : public ModeWindow {
public:
    Form2(Form2Fields& fields, const ModeContext& context);

    void load() override;

private:
    void hyoji();

    Form2Fields& fields_;
};

}  // namespace tivorel
