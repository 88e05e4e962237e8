#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include "core/types.h"
#include "tests/print/pdf_probe.h"

// Reading the figure on a picture of a screen or a page as a person reads it.
namespace tivorel::testing {

inline constexpr QRgb kBlack = 0xff000000;

// Bounds of the pixels within tolerance of colour inside area; empty when there are none.
inline QRect colour_bounds(const QImage& image, const QColor& colour, int tolerance, const QRect& area) {
    const QRect within = area & image.rect();
    const QRect found = print_test::boundsOfColour(image.copy(within), colour, tolerance);
    return found.isEmpty() ? found : found.translated(within.topLeft());
}

// The way the black E within area opens, read from the pixels as a person reads it: the one side
// of its square whose band is not black all along. -1 when no such E is there.
inline int opening_seen(const QImage& look, const QRect& area) {
    const QRect e = colour_bounds(look, QColor(kBlack), 0, area);
    if (e.width() < 5 || e.height() < 5) {
        return -1;
    }
    const auto black = [&](int column, int row) {
        const QPoint centre(e.left() + (2 * column + 1) * e.width() / 10,
                            e.top() + (2 * row + 1) * e.height() / 10);
        return look.pixel(centre) == kBlack;
    };
    const auto whole_band = [&](auto cell) {
        for (int i = 0; i < 5; ++i) {
            if (!cell(i)) {
                return false;
            }
        }
        return true;
    };
    const bool closed[] = {
        whole_band([&](int i) { return black(i, 0); }), whole_band([&](int i) { return black(4, i); }),
        whole_band([&](int i) { return black(i, 4); }), whole_band([&](int i) { return black(0, i); })};
    if (std::count(std::begin(closed), std::end(closed), false) != 1) {
        return -1;
    }
    return static_cast<int>(std::find(std::begin(closed), std::end(closed), false) - std::begin(closed));
}

// The way the Landolt ring within area opens, read from the pixels as a person reads it: the one of
// the four points in the middle of its stroke, right, left, above and below its centre, that is
// white. -1 when no such ring is there.
inline int gap_seen(const QImage& look, const QRect& area) {
    const QRect ring = colour_bounds(look, QColor(kBlack), 96, area);
    if (ring.width() < 10 || ring.height() < 10) {
        return -1;
    }
    const QPointF centre = QRectF(ring).center();
    const QPointF stroke_middle(0.4 * ring.width(), 0.4 * ring.height());
    const QPointF probes[] = {{centre.x(), centre.y() - stroke_middle.y()},
                              {centre.x() + stroke_middle.x(), centre.y()},
                              {centre.x(), centre.y() + stroke_middle.y()},
                              {centre.x() - stroke_middle.x(), centre.y()}};
    int gap = -1;
    for (int k = 0; k < kOrientationCount; ++k) {
        const QRgb pixel = look.pixel(probes[k].toPoint());
        if (qGray(pixel) > 224) {
            gap = gap == -1 ? k : -2;
        } else if (qGray(pixel) > 32) {
            return -1;  // neither stroke nor gap
        }
    }
    return gap < 0 ? -1 : gap;
}

// The way a Landolt ring known to fill box opens: the one of the four points in the middle of its
// stroke, above, right of, below and left of its centre, that is white while the others are black.
// -1 when no such ring is there. Unlike gap_seen it needs no crisp edge to find the ring by.
inline int gap_in_box(const QImage& look, const QRectF& box) {
    const QPointF centre = box.center();
    const QPointF stroke_middle(0.4 * box.width(), 0.4 * box.height());
    const QPointF probes[] = {{centre.x(), centre.y() - stroke_middle.y()},
                              {centre.x() + stroke_middle.x(), centre.y()},
                              {centre.x(), centre.y() + stroke_middle.y()},
                              {centre.x() - stroke_middle.x(), centre.y()}};
    int gap = -1;
    for (int k = 0; k < kOrientationCount; ++k) {
        const QPoint pixel(static_cast<int>(std::floor(probes[k].x())),
                           static_cast<int>(std::floor(probes[k].y())));
        const int grey = qGray(look.pixel(pixel));
        if (grey > 224) {
            gap = gap == -1 ? k : -2;
        } else if (grey > 32) {
            return -1;
        }
    }
    return gap < 0 ? -1 : gap;
}

// The darkness of a pixel as the eye sums it, in linear light: 1 - the luminance its sRGB grey
// stands for.
inline double linear_darkness(QRgb pixel) {
    const double encoded = qGray(pixel) / 255.0;
    const double luminance = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    return 1 - luminance;
}

// A straight line of pixels through a picture: `count` pixels from `start` in steps of `step`.
struct LightLine {
    QPoint start;
    QPoint step;
    int count;
};

// What a line across a figure reads in linear light. `edges` are where its features begin and end
// (pixels of the picture along the line), ink first and then in turn. Each feature's width is the
// darkness (lightness for a space) of the pixels whose middles lie between the middles of its two
// neighbours, the line's ends beyond the first and the last; the outer edges are where the first
// and the last ink begin and end.
struct LightReading {
    std::vector<double> widths;
    double outer_start = 0;
    double outer_end = 0;
};

inline LightReading read_in_linear_light(const QImage& look, const LightLine& line,
                                         const std::vector<double>& picture_edges) {
    // Edges are given in the picture's pixels; read along the line from its start.
    const double origin = line.step.x() != 0 ? line.start.x() : line.start.y();
    std::vector<double> edges;
    for (const double edge : picture_edges) {
        edges.push_back(edge - origin);
    }
    std::vector<double> dark;
    for (int i = 0; i < line.count; ++i) {
        dark.push_back(linear_darkness(look.pixel(line.start + i * line.step)));
    }
    const auto summed = [&](double from, double to, bool ink) {
        double sum = 0;
        for (int i = 0; i < line.count; ++i) {
            if (i + 0.5 >= from && i + 0.5 < to) {
                sum += ink ? dark[std::size_t(i)] : 1 - dark[std::size_t(i)];
            }
        }
        return sum;
    };
    std::vector<double> middles{0};
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        middles.push_back((edges[i] + edges[i + 1]) / 2);
    }
    middles.push_back(line.count);
    LightReading reading;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        reading.widths.push_back(summed(middles[i], middles[i + 2], i % 2 == 0));
    }
    // Whole pixels up to the first ink's middle, less the ink among them.
    const double first_middle = std::floor(middles[1] + 0.5);
    const double last_middle = std::floor(middles[middles.size() - 2] + 0.5);
    reading.outer_start = first_middle - summed(0, first_middle, true);
    reading.outer_end = last_middle + summed(last_middle, line.count, true);
    reading.outer_start += origin;
    reading.outer_end += origin;
    return reading;
}

// A line across a figure that starts at start and is length long, through the pixel holding `at`
// on the other axis, with a few pixels of the ground on either side: a row when across, else a
// column.
inline LightLine line_through(bool across, double at, double start, double length) {
    const int index = static_cast<int>(std::floor(at));
    const int first = static_cast<int>(std::floor(start)) - 3;
    const int count = static_cast<int>(std::ceil(start + length)) + 3 - first;
    return across ? LightLine{{first, index}, {1, 0}, count} : LightLine{{index, first}, {0, 1}, count};
}

inline std::vector<double> at_fifths(double start, double length, std::initializer_list<double> fifths) {
    std::vector<double> edges;
    for (const double fifth : fifths) {
        edges.push_back(start + length * fifth / 5);
    }
    return edges;
}

// What ISO 8596 and 10938 allow a stroke, and what a true drawing reads within, as shares of it.
inline constexpr double kAllowed = 0.05;
inline constexpr double kGoal = 0.01;

// One feature read against its true width; the tolerance is a share of it, or 0 for an outer edge,
// which must lie within half a pixel. The detail is what the accuracy report judges: the E's bands
// and the ring's gap.
struct Judged {
    const char* what;
    double read;
    double ideal;
    double tolerance;
    bool detail = false;

    double error() const { return std::abs(read - ideal) / ideal; }
    bool within() const {
        return tolerance == 0 ? std::abs(read - ideal) <= 0.5 : std::abs(read - ideal) <= tolerance * ideal;
    }
};

inline QByteArray judged_text(const Judged& judged) {
    return QByteArray(judged.what) + " reads " + QByteArray::number(judged.read, 'f', 3) + " px, true " +
           QByteArray::number(judged.ideal, 'f', 3);
}

// The box along the direction its detail is read in (across it for an opening up or down) and
// along the other.
struct DetailAxes {
    bool across;
    double start;
    double length;
    double other_start;
    double other_length;
};

inline DetailAxes detail_axes(const QRectF& box, Orientation orientation) {
    const bool across = orientation == kUp || orientation == kDown;
    return across ? DetailAxes{true, box.left(), box.width(), box.top(), box.height()}
                  : DetailAxes{false, box.top(), box.height(), box.left(), box.width()};
}

// Everything one figure shows in one direction: the bands crossed by the line through its detail,
// and its outer edges within half a pixel of the box.
inline std::vector<Judged> read_e(const QImage& image, const QRectF& box, Orientation orientation) {
    const auto [across, start, length, other_start, other_length] = detail_axes(box, orientation);
    // The bars reach from the spine to the open side: a line through their middle crosses all five
    // bands; one along the first gap crosses the spine alone.
    const bool spine_first = orientation == kDown || orientation == kLeft;
    const double bars_middle = other_start + other_length * (spine_first ? 3 : 2) / 5;
    const LightReading bands = read_in_linear_light(image, line_through(across, bars_middle, start, length),
                                                    at_fifths(start, length, {0, 1, 2, 3, 4, 5}));
    const LightReading spine = read_in_linear_light(
        image, line_through(!across, start + length * 1.5 / 5, other_start, other_length),
        at_fifths(other_start, other_length,
                  spine_first ? std::initializer_list<double>{0, 1} : std::initializer_list<double>{4, 5}));
    std::vector<Judged> judged;
    const char* names[] = {"bar 1", "gap 1", "bar 2", "gap 2", "bar 3"};
    for (std::size_t i = 0; i < bands.widths.size(); ++i) {
        judged.push_back({names[i], bands.widths[i], length / 5, kGoal, true});
    }
    judged.push_back({"spine", spine.widths[0], other_length / 5, kGoal});
    judged.push_back({"start", bands.outer_start, start, 0});
    judged.push_back({"end", bands.outer_end, start + length, 0});
    return judged;
}

inline std::vector<Judged> read_ring(const QImage& image, const QRectF& box, Orientation orientation) {
    const auto [across, start, length, other_start, other_length] = detail_axes(box, orientation);
    // The gap's stroke is crossed where it is black from half a band before the gap's side to the
    // side, about 0.13 of the box in (the outer circle then spans about three fifths); the line
    // through the middle meets the two strokes beside the hole.
    const bool gap_first = orientation == kUp || orientation == kLeft;
    const double gap_line = other_start + other_length * (gap_first ? 0.13 : 0.87);
    const LightReading gap = read_in_linear_light(image, line_through(across, gap_line, start, length),
                                                  at_fifths(start, length, {1, 2, 3, 4}));
    const LightReading strokes =
        read_in_linear_light(image, line_through(across, other_start + other_length / 2, start, length),
                             at_fifths(start, length, {0, 1, 4, 5}));
    // The strokes are read on a row of pixels, not the circle's middle line: a pixel off the middle
    // shortens a small ring's chord by a few hundredths of a pixel.
    // Below 12 pixels no row of pixels is black all along half a band beside the gap: its edges
    // lend the reading a little light.
    const double gap_tolerance = length < 12 ? 2 * kGoal : kGoal;
    return {{"gap", gap.widths[1], length / 5, gap_tolerance, true},
            {"first stroke", strokes.widths[0], length / 5, kAllowed},
            {"last stroke", strokes.widths[2], length / 5, kAllowed},
            {"start", strokes.outer_start, start, 0},
            {"end", strokes.outer_end, start + length, 0}};
}

// The figure of optotype in box (pixels of the picture, unrounded) opening toward orientation, read
// in linear light.
inline std::vector<Judged> read_figure(const QImage& image, const QRectF& box, Orientation orientation,
                                       bool ring) {
    return ring ? read_ring(image, box, orientation) : read_e(image, box, orientation);
}

}  // namespace tivorel::testing
