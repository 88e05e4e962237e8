#include "assets/subpixel_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "assets/coverage.h"

namespace tivorel {

namespace {

// Lines sampled along the ring's circles in each pixel: an edge found within 1/64 of a pixel.
constexpr int kRingSamples = 32;

// The picture, filled line by line with the covered share of each pixel.
class Picture {
public:
    explicit Picture(const QRect& pixels) : pixels_(pixels), image_(pixels.size(), QImage::Format_RGB32) {
        image_.fill(Qt::white);
    }

    // The row of pixels at y, from the left of the picture.
    void set_row(int y, const std::vector<double>& shares) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y - pixels_.top()));
        for (std::size_t x = 0; x < shares.size(); ++x) {
            line[x] = grey_of(shares[x]);
        }
    }

    // The same row as the one above it.
    void repeat_row(int y) {
        const int row = y - pixels_.top();
        std::copy_n(image_.constScanLine(row - 1), image_.bytesPerLine(), image_.scanLine(row));
    }

    // The column of pixels at x, from the top of the picture.
    void set_column(int x, const std::vector<double>& shares) {
        uchar* const bits = image_.bits();
        const auto stride = static_cast<std::size_t>(image_.bytesPerLine());
        const auto column = static_cast<std::size_t>(x - pixels_.left());
        for (std::size_t y = 0; y < shares.size(); ++y) {
            reinterpret_cast<QRgb*>(bits + y * stride)[column] = grey_of(shares[y]);
        }
    }

    QImage take() { return std::move(image_); }

private:
    // Most pixels are all ink or all ground; only the edges need the encoding.
    static QRgb grey_of(double share) {
        const int grey = share <= 0 ? 255 : share >= 1 ? 0 : srgb_grey(1 - share);
        return qRgb(grey, grey, grey);
    }

    QRect pixels_;
    QImage image_;
};

// The E's black rectangles cover each pixel by the product of their spans across and down. A row
// that the rectangles cover as they cover the row above is that row again.
void cover_e(Picture& picture, const QRect& pixels, const ExactEdges& columns, const ExactEdges& rows,
             Orientation orientation) {
    const auto parts = black_parts(orientation, columns, rows);
    CoverageLine line(pixels.left(), pixels.width());
    std::array<double, kBlackPartCount> previous{};
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        std::array<double, kBlackPartCount> down{};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            down[i] = span_in_pixel(parts[i].top(), parts[i].bottom(), y);
        }
        if (y > pixels.top() && down == previous) {
            picture.repeat_row(y);
            continue;
        }
        previous = down;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (down[i] > 0) {
                line.add_span(parts[i].left(), parts[i].right(), down[i]);
            }
        }
        picture.set_row(y, line.take_shares());
    }
}

// One axis of the ring: its centre and half-sizes of the outer and inner circles.
struct RingAxis {
    double centre;
    double outer;
    double inner;
};

RingAxis ring_axis(double start, double length) {
    return {start + length / 2, length / 2, length / 2 - length / 5};
}

// Half the chord of an ellipse at offset along the other axis; negative when the line misses it.
double half_chord(double half_across, double half_along, double offset) {
    const double t = offset / half_along;
    return t < 1 && t > -1 ? half_across * std::sqrt(1 - t * t) : -1;
}

// The ring is drawn in lines along v, each across u, the direction in which its gap's sides cut:
// the gap's width is then exact, the circles sampled kRingSamples times in each pixel along v.
void cover_ring(Picture& picture, const QRect& pixels, const ExactEdges& columns, const ExactEdges& rows,
                Orientation orientation) {
    if (orientation < 0 || orientation >= kOrientationCount) {
        return;
    }
    const bool across_columns = orientation == kUp || orientation == kDown;
    const ExactEdges& u_edges = across_columns ? columns : rows;
    const ExactEdges& v_edges = across_columns ? rows : columns;
    const RingAxis u = ring_axis(u_edges[0], u_edges[5] - u_edges[0]);
    const RingAxis v = ring_axis(v_edges[0], v_edges[5] - v_edges[0]);
    const QRectF gap_rect = ring_gap(orientation, columns, rows);
    const double gap_begin = across_columns ? gap_rect.left() : gap_rect.top();
    const double gap_end = across_columns ? gap_rect.right() : gap_rect.bottom();
    const double gap_from = across_columns ? gap_rect.top() : gap_rect.left();
    const double gap_to = across_columns ? gap_rect.bottom() : gap_rect.right();

    const int u_first = across_columns ? pixels.left() : pixels.top();
    const int u_count = across_columns ? pixels.width() : pixels.height();
    const int v_first = across_columns ? pixels.top() : pixels.left();
    const int v_count = across_columns ? pixels.height() : pixels.width();
    CoverageLine line(u_first, u_count);
    const double weight = 1.0 / kRingSamples;
    // Ink from begin to end, less the gap where the sample line crosses it.
    const auto add_ink = [&](double begin, double end, bool in_gap) {
        if (!in_gap) {
            line.add_span(begin, end, weight);
            return;
        }
        line.add_span(begin, std::min(end, gap_begin), weight);
        line.add_span(std::max(begin, gap_end), end, weight);
    };
    for (int j = v_first; j < v_first + v_count; ++j) {
        for (int k = 0; k < kRingSamples; ++k) {
            const double at = j + (k + 0.5) / kRingSamples;
            const double outer = half_chord(u.outer, v.outer, at - v.centre);
            if (outer < 0) {
                continue;
            }
            const double inner = half_chord(u.inner, v.inner, at - v.centre);
            const bool in_gap = at >= gap_from && at < gap_to;
            if (inner < 0) {
                add_ink(u.centre - outer, u.centre + outer, in_gap);
            } else {
                add_ink(u.centre - outer, u.centre - inner, in_gap);
                add_ink(u.centre + inner, u.centre + outer, in_gap);
            }
        }
        if (across_columns) {
            picture.set_row(j, line.take_shares());
        } else {
            picture.set_column(j, line.take_shares());
        }
    }
}

}  // namespace

ExactEdges exact_band_edges(double start, double length) {
    ExactEdges edges{};
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        // Dividing last keeps whole lengths exact, unless the product would overflow.
        const double product = length * i;
        edges[std::size_t(i)] = start + (std::isfinite(product) ? product / 5 : length / 5 * i);
    }
    return edges;
}

QImage subpixel_picture(const QRectF& box, const QRect& pixels, Orientation orientation, Optotype optotype) {
    Picture picture(pixels);
    const ExactEdges columns = exact_band_edges(box.x(), box.width());
    const ExactEdges rows = exact_band_edges(box.y(), box.height());
    switch (optotype) {
        case Optotype::tumbling_e:
            cover_e(picture, pixels, columns, rows, orientation);
            break;
        case Optotype::landolt_ring:
            cover_ring(picture, pixels, columns, rows, orientation);
            break;
    }
    return picture.take();
}

}  // namespace tivorel
