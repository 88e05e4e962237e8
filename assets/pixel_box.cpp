#include "assets/pixel_box.h"

#include <cmath>

namespace tivorel {

namespace {

// The nearest whole device pixel, in logical pixels.
double snapped(double twips, double pixel_ratio) {
    return std::round(device_pixels(twips, pixel_ratio)) / pixel_ratio;
}

}  // namespace

double device_pixels(double twips, double pixel_ratio) {
    return twips / kTwipsPerPixel * pixel_ratio;
}

QRectF image_pixel_box(const OptotypeGeometry& twips, double pixel_ratio) {
    // Place and size are rounded each on its own, so the size is never off by more than half a
    // device pixel.
    const QRectF box(snapped(twips.left, pixel_ratio), snapped(twips.top, pixel_ratio),
                     snapped(twips.width, pixel_ratio), snapped(twips.height, pixel_ratio));
    const bool finite = std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width()) &&
                        std::isfinite(box.height());
    return finite && box.width() > 0 && box.height() > 0 ? box : QRectF();
}

QRectF flanker_pixel_box(const QRectF& optotype_box, Flank flank, double pixel_ratio) {
    if (optotype_box.isEmpty()) {
        return {};
    }
    // From one box's edge to the next box's same edge: a side and a gap.
    const auto step = [pixel_ratio](double side) {
        return side + std::floor(side * pixel_ratio * kFlankerGapInSides + 0.5) / pixel_ratio;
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
