#pragma once

#include <string_view>

#include "core/acuity.h"

namespace tivorel {

// Place and size of an optotype image in twips of the mode screen's client area.
struct OptotypeGeometry {
    float height = 0;
    float width = 0;
    float left = 0;
    float top = 0;

    friend bool operator==(const OptotypeGeometry&, const OptotypeGeometry&) = default;
};

// Centre of the optotype in the client area of both mode screens, twips.
inline constexpr double kOptotypeCentreX = 5700;
inline constexpr double kOptotypeCentreY = 5100;

// Sizes the E of a level from its decimal-acuity text (read back with the mark that wrote it) so
// that it subtends the right angle at distance_cm on a screen whose 3495-twip calibration square
// measures vertical_mm by horizontal_mm. The text is one that decimal_text wrote with that mark.
OptotypeGeometry optotype_geometry(std::string_view decimal_text, double distance_cm, double vertical_mm,
                                   double horizontal_mm, std::string_view decimal_mark = kFullStop);

}  // namespace tivorel
