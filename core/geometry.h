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

// How many times larger the chart draws the line of decimal_text than ISO 8596's angle for the line
// of logmar (a gap of 10^logmar minutes of arc, a fifth of the optotype's side); the same at every
// distance. The chart gives 1.0 the 7.5 mm at 5 m that Japanese texts teach, 1.026 times the
// standard's 7.27 mm, and sizes each line by its two-decimal text.
double size_against_standard(std::string_view decimal_text, double logmar,
                             std::string_view decimal_mark = kFullStop);

}  // namespace tivorel
