#pragma once

#include <algorithm>
#include <iterator>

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

}  // namespace tivorel::testing
