#include "assets/optotype.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "assets/subpixel_figure.h"

namespace tivorel {

namespace {

// Far beyond any device, yet the difference of two edges still fits an int.
constexpr double kEdgeLimit = 1 << 29;

// Nearest whole number, halves upward, so that moving a box by whole pixels moves its figure alike.
double nearest_whole(double value) {
    return std::floor(value + 0.5);
}

int clamped_pixel(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -kEdgeLimit, kEdgeLimit));
}

// The pixels that the bands snap to: the device's, when the painter maps logical coordinates onto
// them by a plain scale and shift, otherwise the painter's logical units.
struct PixelGrid {
    QTransform to_grid;
    QTransform to_logical;
};

bool keeps_axes_and_direction(const QTransform& transform) {
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
}

PixelGrid pixel_grid(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    const QTransform to_grid = keeps_axes_and_direction(device) ? device : QTransform();
    return {to_grid, to_grid.inverted()};
}

QRect clamped_aligned_rect(const QRectF& rect) {
    const int left = clamped_pixel(std::floor(rect.left()));
    const int top = clamped_pixel(std::floor(rect.top()));
    const int right = clamped_pixel(std::ceil(rect.right()));
    const int bottom = clamped_pixel(std::ceil(rect.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

// A generous bound of what the device shows, in grid pixels. Devices disagree on whether their width
// is in logical or device pixels, so the larger reading is taken; the paint engine clips the rest.
// The device's own rectangle is mapped back through the painter's transform without the offset
// a widget's painter carries into its window, so a widget anywhere in its window is covered.
QRect visible_grid_rect(const QPainter& painter, const PixelGrid& grid) {
    const QPaintDevice& device = *painter.device();
    const qreal ratio = std::max<qreal>(1, device.devicePixelRatioF());
    const QRectF device_pixels(0, 0, device.width() * ratio, device.height() * ratio);
    bool invertible = false;
    const QTransform to_logical = painter.combinedTransform().inverted(&invertible);
    if (!invertible) {
        return {};
    }
    QRectF logical = to_logical.mapRect(device_pixels);
    if (painter.hasClipping()) {
        logical &= painter.clipBoundingRect();
    }
    return clamped_aligned_rect(grid.to_grid.mapRect(logical));
}

void fill_grid_rect(QPainter& painter, const PixelGrid& grid, const QRect& rect, const QColor& colour) {
    if (!rect.isEmpty()) {
        painter.fillRect(grid.to_logical.mapRect(QRectF(rect)), colour);
    }
}

// i * length / 5, dividing last so that whole lengths give exact halves, unless the product would
// overflow.
double fifths(double length, int i) {
    const double product = length * i;
    return std::isfinite(product) ? product / 5 : length / 5 * i;
}

// A figure's band edges on its grid, and the part of the grid that the device shows.
struct FigureGrid {
    PixelGrid grid;
    BandEdges columns;
    BandEdges rows;
    QRect visible;

    QRect whole_box() const { return QRect(columns[0], rows[0], columns[5] - columns[0], rows[5] - rows[0]); }
};

void paint_e(QPainter& painter, const FigureGrid& figure, Orientation orientation) {
    for (const QRect& part : black_parts(orientation, figure.columns, figure.rows)) {
        fill_grid_rect(painter, figure.grid, part & figure.visible, Qt::black);
    }
}

// Qt fills the ring with the coverage of each pixel, so the circles keep their true size on the
// glass however they fall on the pixels; the gap, the detail the eye must resolve, is then cut
// crisp. An orientation outside 0..3 has no figure, as for the E.
void paint_ring(QPainter& painter, const FigureGrid& figure, Orientation orientation) {
    const QRectF outer(figure.whole_box());
    if (orientation < 0 || orientation >= kOrientationCount || !outer.intersects(figure.visible)) {
        return;
    }
    const double stroke_across = outer.width() / 5;
    const double stroke_down = outer.height() / 5;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(outer);
    ring.addEllipse(outer.adjusted(stroke_across, stroke_down, -stroke_across, -stroke_down));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(figure.grid.to_logical.map(ring), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, false);
    fill_grid_rect(painter, figure.grid, ring_gap(orientation, figure.columns, figure.rows) & figure.visible,
                   Qt::white);
}

// The one place that tells the figures apart.
void paint_figure_on(QPainter& painter, const FigureGrid& figure, Orientation orientation,
                     Optotype optotype) {
    switch (optotype) {
        case Optotype::tumbling_e:
            paint_e(painter, figure, orientation);
            return;
        case Optotype::landolt_ring:
            paint_ring(painter, figure, orientation);
            return;
    }
}

bool is_finite(const QRectF& rect) {
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

// The sub-pixel rule: the box where it lies, unrounded, painted as one picture of the pixels it
// touches on the device, one picture pixel to each.
void paint_subpixel(QPainter& painter, const PixelGrid& grid, const QRectF& grid_box, const QRect& visible,
                    Orientation orientation, Optotype optotype) {
    if (!is_finite(grid_box)) {
        return;
    }
    const QRect pixels = clamped_aligned_rect(grid_box) & visible;
    if (pixels.isEmpty()) {
        return;
    }
    painter.drawImage(grid.to_logical.mapRect(QRectF(pixels)),
                      subpixel_picture(grid_box, pixels, orientation, optotype));
}

}  // namespace

BandEdges band_edges(double start_px, double length_px) {
    BandEdges edges{};
    if (!std::isfinite(start_px)) {
        return edges;
    }
    const double start = nearest_whole(start_px);
    const bool has_figure = std::isfinite(length_px) && length_px > 0;
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        const double offset = has_figure ? nearest_whole(fifths(length_px, i)) : 0;
        edges[i] = clamped_pixel(start + offset);
    }
    return edges;
}

void paint_optotype(QPainter& painter, const QRectF& box, Orientation orientation, Optotype optotype,
                    EdgeRule edges) {
    if (!painter.isActive() || !is_finite(box) || !(box.width() > 0 && box.height() > 0)) {
        return;
    }
    const PixelGrid grid = pixel_grid(painter);
    const QRectF grid_box = grid.to_grid.mapRect(box);
    if (edges == EdgeRule::subpixel) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        paint_subpixel(painter, grid, grid_box, visible_grid_rect(painter, grid), orientation, optotype);
        painter.restore();
        return;
    }
    const FigureGrid figure{grid, band_edges(grid_box.x(), grid_box.width()),
                            band_edges(grid_box.y(), grid_box.height()), visible_grid_rect(painter, grid)};

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    fill_grid_rect(painter, grid, figure.whole_box() & figure.visible, Qt::white);
    paint_figure_on(painter, figure, orientation, optotype);
    painter.restore();
}

void paint_figure(QPainter& painter, const BandEdges& columns, const BandEdges& rows, Orientation orientation,
                  Optotype optotype) {
    FigureGrid figure{{}, columns, rows, {}};
    figure.visible = figure.whole_box();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint_figure_on(painter, figure, orientation, optotype);
    painter.restore();
}

QImage reference_picture(Orientation orientation) {
    QImage picture(kReferencePictureSide, kReferencePictureSide, QImage::Format_RGB32);
    QPainter painter(&picture);
    paint_optotype(painter, QRectF(0, 0, kReferencePictureSide, kReferencePictureSide), orientation);
    return picture;
}

}  // namespace tivorel
