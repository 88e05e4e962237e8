#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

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
// (pixels along the line from its start), ink first and then in turn. Each feature's width is the
// darkness (lightness for a space) of the pixels whose middles lie between the middles of its two
// neighbours, the line's ends beyond the first and the last; the outer edges are where the first
// and the last ink begin and end.
struct LightReading {
    std::vector<double> widths;
    double outer_start = 0;
    double outer_end = 0;
};

inline LightReading read_in_linear_light(const QImage& look, const LightLine& line,
                                         const std::vector<double>& edges) {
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
    return reading;
}

}  // namespace tivorel::testing
