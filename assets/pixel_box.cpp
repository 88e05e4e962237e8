#include "assets/pixel_box.h"

#include <cmath>

namespace tivorel {

namespace {

// The nearest whole device pixel, in logical pixels.
double snapped(double twips, double pixel_ratio) {
    return std::round(device_pixels(twips, pixel_ratio)) / pixel_ratio;
}

// The box, or an empty one when nothing is shown.
QRectF shown_or_empty(const QRectF& box) {
    const bool finite = std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width()) &&
                        std::isfinite(box.height());
    return finite && box.width() > 0 && box.height() > 0 ? box : QRectF();
}

}  // namespace

double device_pixels(double twips, double pixel_ratio) {
    return twips / kTwipsPerPixel * pixel_ratio;
}

QRectF image_pixel_box(const OptotypeGeometry& twips, double pixel_ratio) {
    // Place and size are rounded each on its own, so the size is never off by more than half a
    // device pixel.
    return shown_or_empty(QRectF(snapped(twips.left, pixel_ratio), snapped(twips.top, pixel_ratio),
                                 snapped(twips.width, pixel_ratio), snapped(twips.height, pixel_ratio)));
}

QRectF image_box(const OptotypeGeometry& twips, double pixel_ratio, EdgeRule edges) {
    if (edges == EdgeRule::whole_pixels) {
        return image_pixel_box(twips, pixel_ratio);
    }
    // In logical pixels, so that the device's pixels are the computed ones: twips / 15 * ratio, in
    // double precision.
    const auto logical = [](float twips) { return double(twips) / kTwipsPerPixel; };
    return shown_or_empty(
        QRectF(logical(twips.left), logical(twips.top), logical(twips.width), logical(twips.height)));
}

QRectF flanker_pixel_box(const QRectF& optotype_box, Flank flank, double pixel_ratio, EdgeRule edges) {
    if (optotype_box.isEmpty()) {
        return {};
    }
    // From one box's edge to the next box's same edge: a side and a gap.
    const auto step = [pixel_ratio, edges](double side) {
        const double gap = side * kFlankerGapInSides;
        return side + (edges == EdgeRule::subpixel ? gap : std::floor(gap * pixel_ratio + 0.5) / pixel_ratio);
    };
    const double across = step(optotype_box.width());
    const double down = step(optotype_box.height());
    switch (flank) {
        case Flank::left:
            return optotype_box.translated(-across, 0);
        case Flank::right:
            return optotype_box.translated(across, 0);
        case Flank::above:
            return optotype_box.translated(0, -down);
        case Flank::below:
            return optotype_box.translated(0, down);
    }
    return {};
}

}  // namespace tivorel
