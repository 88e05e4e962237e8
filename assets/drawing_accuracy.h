#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/figure.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "core/types.h"

namespace tivorel {

// Standards for acuity charts allow a stroke about 5 % off its true width.
inline constexpr double kBandTolerance = 0.05;

// A drawn band is the floor or the ceiling of a fifth of the E's whole-pixel size (at most 4/5 of
// a pixel from that fifth), and that size is within half a pixel of the computed one (1/10 of a
// pixel per band): bands this wide are within tolerance however the rounding falls.
inline constexpr double kWorstBandRounding = 0.9;
inline constexpr double kAlwaysTrueBand = 18;
static_assert(kWorstBandRounding <= kAlwaysTrueBand * kBandTolerance);
// Bands at least this wide, the rule of thumb for a stroke drawn in whole pixels; they can still be
// drawn 9 % off.
inline constexpr double kWideBand = 10;

// How the optotype of one level comes out on the mode screens, in device pixels, against the size
// the geometry computes for it. The bands judged are its detail: the E's five bands across and five
// down, the ring's gap across (as it opens up or down) and down (as it opens right or left).
struct LevelDrawing {
    Level level = kFirstLevel;
    std::string logmar;   // as the manual screen writes it
    std::string decimal;  // as the manual screen writes it
    double computed_width = 0;
    double computed_height = 0;
    int drawn_width = 0;
    int drawn_height = 0;
    int narrowest_band = 0;  // of the bands judged
    int widest_band = 0;
    // The largest difference between a band judged as drawn and the computed band of its own
    // direction (a fifth of the computed width across, of the computed height down), as a fraction
    // of that computed band; 1 when nothing is drawn.
    double worst_band_error = 1;
    // The same against the band of ISO 8596's angle for the line (size_against_standard), which the
    // chart's own size differs from by a few percent.
    double worst_standard_error = 1;
    // The rule the figure was drawn by. With sub-pixel edges the widths are the drawn picture's
    // effective ones: its darkness (1 - luminance) summed across the figure and each band judged
    // (lightness across a gap) between the middles of its neighbours, in device pixels. By whole
    // pixels they are the counts above.
    EdgeRule edges = EdgeRule::whole_pixels;
    double effective_width = 0;
    double effective_height = 0;
    double narrowest_effective = 0;
    double widest_effective = 0;

    bool within_tolerance() const { return worst_band_error <= kBandTolerance; }
    bool within_standard() const { return worst_standard_error <= kBandTolerance; }
};

using ChartDrawing = std::vector<LevelDrawing>;

// The optotype of level as the mode screens draw it for calibration at pixel_ratio device pixels to
// the logical pixel: the same geometry, pixel rounding and figure rule, with texts in decimal_mark.
// The level is one of the chart's lines, the eleven logMAR lines unless told. With sub-pixel edges
// the figure is painted as the screens paint it, at the same place within a pixel, and read back;
// a figure over kLargestMeasuredSide device pixels, larger than any screen, is not read: it counts
// as not drawn.
LevelDrawing level_drawing(Level level, const Calibration& calibration, double pixel_ratio,
                           std::string_view decimal_mark, Optotype optotype = Optotype::tumbling_e,
                           ChartLines lines = ChartLines::logmar, EdgeRule edges = EdgeRule::whole_pixels);

inline constexpr double kLargestMeasuredSide = 1 << 16;

// Every line of the chart, level 1 first.
ChartDrawing chart_drawing(const Calibration& calibration, double pixel_ratio, std::string_view decimal_mark,
                           Optotype optotype = Optotype::tumbling_e, ChartLines lines = ChartLines::logmar,
                           EdgeRule edges = EdgeRule::whole_pixels);

// The smallest E (the highest level) that is drawn within tolerance; nothing when none is.
std::optional<Level> smallest_level_within_tolerance(const ChartDrawing& chart);

// The nearest whole centimetre at and beyond which every computed band of every level, across and
// down, is at least band_pixels device pixels wide with these measurements; the distance the
// calibration gives is not used. Nothing when no distance a double can hold is far enough. The
// ring's gap is such a band.
std::optional<double> distance_for_bands(const Calibration& calibration, double pixel_ratio,
                                         double band_pixels, ChartLines lines = ChartLines::logmar);

// Everything the accuracy report says of one calibration, computed once.
struct DrawingAccuracy {
    ChartDrawing levels;
    std::optional<Level> smallest_within_tolerance;
    // Larger levels than that smallest one that are over tolerance: rounding does not grow steadily
    // with smaller sizes, so a larger E can be the one that is off.
    std::vector<Level> larger_levels_over;
    std::vector<Level> levels_within_standard;
    std::optional<double> distance_for_wide_bands;  // kWideBand pixels
    std::optional<double> distance_for_true_bands;  // kAlwaysTrueBand pixels
};

DrawingAccuracy drawing_accuracy(const Calibration& calibration, double pixel_ratio,
                                 std::string_view decimal_mark, Optotype optotype = Optotype::tumbling_e,
                                 ChartLines lines = ChartLines::logmar,
                                 EdgeRule edges = EdgeRule::whole_pixels);

}  // namespace tivorel
