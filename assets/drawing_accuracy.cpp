#include "assets/drawing_accuracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/optotype.h"
#include "assets/picture_widths.h"
#include "assets/pixel_box.h"
#include "core/acuity.h"
#include "core/geometry.h"

namespace tivorel {

namespace {

constexpr int kBandCount = 5;

// Beyond this, whole centimetres are no longer exact in a double.
constexpr double kFarthestCm = 0x1p52;

struct BandSpread {
    int narrowest = std::numeric_limits<int>::max();
    int widest = 0;
    double worst_error = 0;
    double worst_standard_error = 0;
};

// The bands judged between the edges against the band that the computed size divides into, and
// against the standard's band, that band divided by size_against_standard.
BandSpread band_spread(const BandEdges& edges, double computed_size, BandRange judged,
                       double against_standard) {
    const double computed_band = computed_size / kBandCount;
    const double standard_band = computed_band / against_standard;
    BandSpread spread;
    for (int i = judged.first; i < judged.end; ++i) {
        const int band = edges[i + 1] - edges[i];
        spread.narrowest = std::min(spread.narrowest, band);
        spread.widest = std::max(spread.widest, band);
        spread.worst_error = std::max(spread.worst_error, std::abs(band - computed_band) / computed_band);
        spread.worst_standard_error =
            std::max(spread.worst_standard_error, std::abs(band - standard_band) / standard_band);
    }
    return spread;
}

OptotypeGeometry level_geometry(ChartLines lines, Level level, const Calibration& calibration,
                                double distance_cm) {
    return optotype_geometry(line_decimal_text(lines, level), distance_cm, calibration.vertical_mm,
                             calibration.horizontal_mm);
}

// The narrowest computed band of any level, across or down, at distance_cm.
double narrowest_computed_band(const Calibration& calibration, double pixel_ratio, double distance_cm,
                               ChartLines lines) {
    double narrowest = std::numeric_limits<double>::infinity();
    for (Level level = kFirstLevel; level <= last_level(lines); ++level) {
        const OptotypeGeometry twips = level_geometry(lines, level, calibration, distance_cm);
        const double side =
            std::min(device_pixels(twips.width, pixel_ratio), device_pixels(twips.height, pixel_ratio));
        narrowest = std::min(narrowest, side / kBandCount);
    }
    return narrowest;
}

// The effective bands of the painted picture against the computed band of their direction and the
// standard's; the level counts as not drawn when the picture is not read.
void judge_picture(LevelDrawing& drawing, const OptotypeGeometry& twips, double pixel_ratio,
                   Optotype optotype, double against_standard) {
    const QRectF logical = image_box(twips, pixel_ratio, EdgeRule::subpixel);
    const QRectF box(logical.x() * pixel_ratio, logical.y() * pixel_ratio, logical.width() * pixel_ratio,
                     logical.height() * pixel_ratio);
    const std::optional<PictureWidths> read =
        picture_widths(box, pixel_ratio, optotype, kLargestMeasuredSide);
    if (!read) {
        return;
    }
    drawing.effective_width = read->width;
    drawing.effective_height = read->height;
    drawing.drawn_width = static_cast<int>(std::lround(read->width));
    drawing.drawn_height = static_cast<int>(std::lround(read->height));
    drawing.narrowest_effective = std::numeric_limits<double>::infinity();
    drawing.widest_effective = 0;
    drawing.worst_band_error = 0;
    drawing.worst_standard_error = 0;
    const auto judge = [&](const std::vector<double>& bands, double computed_size) {
        const double computed_band = computed_size / kBandCount;
        const double standard_band = computed_band / against_standard;
        for (const double band : bands) {
            drawing.narrowest_effective = std::min(drawing.narrowest_effective, band);
            drawing.widest_effective = std::max(drawing.widest_effective, band);
            drawing.worst_band_error =
                std::max(drawing.worst_band_error, std::abs(band - computed_band) / computed_band);
            drawing.worst_standard_error =
                std::max(drawing.worst_standard_error, std::abs(band - standard_band) / standard_band);
        }
    };
    judge(read->across, drawing.computed_width);
    judge(read->down, drawing.computed_height);
    drawing.narrowest_band = static_cast<int>(std::lround(drawing.narrowest_effective));
    drawing.widest_band = static_cast<int>(std::lround(drawing.widest_effective));
}

}  // namespace

LevelDrawing level_drawing(Level level, const Calibration& calibration, double pixel_ratio,
                           std::string_view decimal_mark, Optotype optotype, ChartLines lines,
                           EdgeRule edges) {
    LevelDrawing drawing;
    drawing.level = level;
    drawing.edges = edges;
    drawing.logmar = line_logmar_text(lines, level, decimal_mark);
    drawing.decimal = line_decimal_text(lines, level, decimal_mark);
    const OptotypeGeometry twips =
        optotype_geometry(drawing.decimal, calibration.distance_cm, calibration.vertical_mm,
                          calibration.horizontal_mm, decimal_mark);
    drawing.computed_width = device_pixels(twips.width, pixel_ratio);
    drawing.computed_height = device_pixels(twips.height, pixel_ratio);
    const double against_standard =
        size_against_standard(drawing.decimal, line_logmar(lines, level), decimal_mark);
    if (edges == EdgeRule::subpixel) {
        judge_picture(drawing, twips, pixel_ratio, optotype, against_standard);
        return drawing;
    }

    // As the image box paints it: the box on whole device pixels, then the figure's band edges.
    const QRectF box = image_pixel_box(twips, pixel_ratio);
    const BandEdges columns = band_edges(box.x() * pixel_ratio, box.width() * pixel_ratio);
    const BandEdges rows = band_edges(box.y() * pixel_ratio, box.height() * pixel_ratio);
    drawing.drawn_width = columns.back() - columns.front();
    drawing.drawn_height = rows.back() - rows.front();
    if (drawing.drawn_width == 0 || drawing.drawn_height == 0) {
        return drawing;
    }
    const BandSpread across =
        band_spread(columns, drawing.computed_width, detail_bands(optotype), against_standard);
    const BandSpread down =
        band_spread(rows, drawing.computed_height, detail_bands(optotype), against_standard);
    drawing.narrowest_band = std::min(across.narrowest, down.narrowest);
    drawing.widest_band = std::max(across.widest, down.widest);
    drawing.worst_band_error = std::max(across.worst_error, down.worst_error);
    drawing.worst_standard_error = std::max(across.worst_standard_error, down.worst_standard_error);
    drawing.effective_width = drawing.drawn_width;
    drawing.effective_height = drawing.drawn_height;
    drawing.narrowest_effective = drawing.narrowest_band;
    drawing.widest_effective = drawing.widest_band;
    return drawing;
}

ChartDrawing chart_drawing(const Calibration& calibration, double pixel_ratio, std::string_view decimal_mark,
                           Optotype optotype, ChartLines lines, EdgeRule edges) {
    ChartDrawing chart;
    for (Level level = kFirstLevel; level <= last_level(lines); ++level) {
        chart.push_back(level_drawing(level, calibration, pixel_ratio, decimal_mark, optotype, lines, edges));
    }
    return chart;
}

std::optional<Level> smallest_level_within_tolerance(const ChartDrawing& chart) {
    const auto smallest = std::find_if(
        chart.rbegin(), chart.rend(), [](const LevelDrawing& drawing) { return drawing.within_tolerance(); });
    if (smallest == chart.rend()) {
        return std::nullopt;
    }
    return smallest->level;
}

std::optional<double> distance_for_bands(const Calibration& calibration, double pixel_ratio,
                                         double band_pixels, ChartLines lines) {
    // Bands grow with the distance, so a search on the geometry itself finds the nearest one.
    // An E too large for a double is not drawn at all.
    const auto far_enough = [&](double distance_cm) {
        const double narrowest = narrowest_computed_band(calibration, pixel_ratio, distance_cm, lines);
        return std::isfinite(narrowest) && narrowest >= band_pixels;
    };
    double far = 1;
    while (!far_enough(far)) {
        far *= 2;
        if (far > kFarthestCm) {
            return std::nullopt;
        }
    }
    double near = 0;
    while (far - near > 1) {
        const double middle = std::floor((near + far) / 2);
        (far_enough(middle) ? far : near) = middle;
    }
    return far;
}

DrawingAccuracy drawing_accuracy(const Calibration& calibration, double pixel_ratio,
                                 std::string_view decimal_mark, Optotype optotype, ChartLines lines,
                                 EdgeRule edges) {
    DrawingAccuracy accuracy;
    accuracy.levels = chart_drawing(calibration, pixel_ratio, decimal_mark, optotype, lines, edges);
    accuracy.smallest_within_tolerance = smallest_level_within_tolerance(accuracy.levels);
    if (accuracy.smallest_within_tolerance) {
        for (const LevelDrawing& row : accuracy.levels) {
            if (row.level < *accuracy.smallest_within_tolerance && !row.within_tolerance()) {
                accuracy.larger_levels_over.push_back(row.level);
            }
        }
    }
    for (const LevelDrawing& row : accuracy.levels) {
        if (row.within_standard()) {
            accuracy.levels_within_standard.push_back(row.level);
        }
    }
    accuracy.distance_for_wide_bands = distance_for_bands(calibration, pixel_ratio, kWideBand, lines);
    accuracy.distance_for_true_bands = distance_for_bands(calibration, pixel_ratio, kAlwaysTrueBand, lines);
    return accuracy;
}

}  // namespace tivorel
