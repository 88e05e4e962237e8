#include "assets/picture_widths.h"

#include <cmath>
#include <cstddef>

#include <QImage>
#include <QPainter>

#include "assets/coverage.h"
#include "assets/optotype.h"

namespace tivorel {

namespace {

// Pixels of white around the figure on each line read.
constexpr int kMargin = 2;

// The darkness of the pixels of one line of the painted picture, first onward (device pixels).
struct PaintedLine {
    int first = 0;
    std::vector<double> darkness;

    int end() const { return first + static_cast<int>(darkness.size()); }

    double summed(int from, int to, bool ink) const {
        double sum = 0;
        for (int p = std::max(from, first); p < std::min(to, end()); ++p) {
            const double dark = darkness[std::size_t(p - first)];
            sum += ink ? dark : 1 - dark;
        }
        return sum;
    }
};

// The line of pixels across the figure (along x when across, else along y) through the pixel that
// holds `at` on the other axis, painted as a screen paints it: the same place within a pixel.
PaintedLine painted_line(const QRectF& box, double pixel_ratio, Optotype optotype, Orientation orientation,
                         bool across, double at) {
    const double start = across ? box.left() : box.top();
    const double end = across ? box.right() : box.bottom();
    const int first = static_cast<int>(std::floor(start)) - kMargin;
    const int count = static_cast<int>(std::ceil(end)) + kMargin - first;
    const int line = static_cast<int>(std::floor(at));
    const QPoint origin = across ? QPoint(first, line) : QPoint(line, first);
    QImage picture(across ? QSize(count, 1) : QSize(1, count), QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDevicePixelRatio(pixel_ratio);
    {
        QPainter painter(&picture);
        const QRectF shifted = box.translated(-origin);
        paint_optotype(painter,
                       QRectF(shifted.x() / pixel_ratio, shifted.y() / pixel_ratio,
                              shifted.width() / pixel_ratio, shifted.height() / pixel_ratio),
                       orientation, optotype, EdgeRule::subpixel);
    }
    PaintedLine painted{first, std::vector<double>(std::size_t(count))};
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = across ? picture.pixel(i, 0) : picture.pixel(0, i);
        painted.darkness[std::size_t(i)] = 1 - grey_luminance(qGreen(pixel));
    }
    return painted;
}

int nearest_pixel_edge(double place) {
    return static_cast<int>(std::floor(place + 0.5));
}

// What a line crosses: its features between the given edges, ink first and then in turn, and
// their widths as read (each between the middles of its neighbours), with the outer edges of the
// first and the last ink.
struct LineReading {
    std::vector<double> widths;
    double outer = 0;
};

LineReading read_line(const PaintedLine& line, const std::vector<double>& edges) {
    const std::size_t count = edges.size() - 1;
    std::vector<int> cuts{line.first};
    for (std::size_t i = 0; i < count; ++i) {
        cuts.push_back(nearest_pixel_edge((edges[i] + edges[i + 1]) / 2));
    }
    cuts.push_back(line.end());
    LineReading reading;
    for (std::size_t i = 0; i < count; ++i) {
        reading.widths.push_back(line.summed(cuts[i], cuts[i + 2], i % 2 == 0));
    }
    const double left = cuts[1] - line.summed(line.first, cuts[1], true);
    const double right = cuts[count] + line.summed(cuts[count], line.end(), true);
    reading.outer = right - left;
    return reading;
}

// The edges along a line at fifths of a figure that starts at start and is length long.
std::vector<double> at_fifths(double start, double length, std::initializer_list<double> fifths) {
    std::vector<double> edges;
    for (const double fifth : fifths) {
        edges.push_back(start + length * fifth / 5);
    }
    return edges;
}

PictureWidths e_widths(const QRectF& box, double ratio) {
    // Opening up, a line across the middle of the bars crosses all five bands; opening right, one
    // down the middle of the bars.
    const LineReading across =
        read_line(painted_line(box, ratio, Optotype::tumbling_e, kUp, true, box.top() + box.height() * 2 / 5),
                  at_fifths(box.left(), box.width(), {0, 1, 2, 3, 4, 5}));
    const LineReading down = read_line(
        painted_line(box, ratio, Optotype::tumbling_e, kRight, false, box.left() + box.width() * 3 / 5),
        at_fifths(box.top(), box.height(), {0, 1, 2, 3, 4, 5}));
    return {across.outer, down.outer, across.widths, down.widths};
}

PictureWidths ring_widths(const QRectF& box, double ratio) {
    constexpr Optotype ring = Optotype::landolt_ring;
    // Through the middle, away from the gap, the two strokes give the outer size; through the middle of the
    // stroke that holds the gap (half a band in, where the outer circle is three bands wide), the gap.
    const auto centre = [](double start, double length) { return start + length / 2; };
    const LineReading width =
        read_line(painted_line(box, ratio, ring, kUp, true, centre(box.top(), box.height())),
                  at_fifths(box.left(), box.width(), {0, 1, 4, 5}));
    const LineReading height =
        read_line(painted_line(box, ratio, ring, kRight, false, centre(box.left(), box.width())),
                  at_fifths(box.top(), box.height(), {0, 1, 4, 5}));
    const LineReading gap_across =
        read_line(painted_line(box, ratio, ring, kUp, true, box.top() + box.height() * 0.13),
                  at_fifths(box.left(), box.width(), {1, 2, 3, 4}));
    const LineReading gap_down =
        read_line(painted_line(box, ratio, ring, kRight, false, box.right() - box.width() * 0.13),
                  at_fifths(box.top(), box.height(), {1, 2, 3, 4}));
    return {width.outer, height.outer, {gap_across.widths[1]}, {gap_down.widths[1]}};
}

}  // namespace

std::optional<PictureWidths> picture_widths(const QRectF& box, double pixel_ratio, Optotype optotype,
                                            double longest_side) {
    const bool drawable = std::isfinite(box.x()) && std::isfinite(box.y()) && box.width() > 0 &&
                          box.height() > 0 && box.width() <= longest_side && box.height() <= longest_side &&
                          std::abs(box.x()) <= longest_side && std::abs(box.y()) <= longest_side;
    if (!drawable) {
        return std::nullopt;
    }
    switch (optotype) {
        case Optotype::tumbling_e:
            return e_widths(box, pixel_ratio);
        case Optotype::landolt_ring:
            return ring_widths(box, pixel_ratio);
    }
    return std::nullopt;
}

}  // namespace tivorel
