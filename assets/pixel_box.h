#pragma once

#include <QRectF>

#include "assets/figure.h"
#include "core/geometry.h"
#include "core/presentation.h"

namespace tivorel {

// The windows are designed in twips: 1440 to the logical inch, 15 to a device-independent pixel
// at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// A length or place in twips counted in device pixels at pixel_ratio, unrounded.
double device_pixels(double twips, double pixel_ratio);

// Where an image box given in twips lies at pixel_ratio: in logical pixels of the window, each of
// its four numbers rounded on its own to the nearest whole device pixel; empty when nothing is
// shown (no size, or a number that is infinite or undefined). The mode screens and the accuracy
// report both place the E by this rule.
QRectF image_pixel_box(const OptotypeGeometry& twips, double pixel_ratio);

// Where the image box lies by the edge rule: on whole device pixels as above, or with sub-pixel
// edges exactly where the twips put it, unrounded; empty alike.
QRectF image_box(const OptotypeGeometry& twips, double pixel_ratio, EdgeRule edges);

// Where a flanker stands beside an optotype drawn in optotype_box (logical pixels, as image_box
// gives it): a box of the same size at flank, an edge-to-edge gap of half the side away. By the
// whole-pixel rule the gap is the nearest whole number of device pixels to half the drawn side
// (halves upward), so the gaps on the two sides of the optotype are equal; by the sub-pixel rule it
// is half the side exactly. Empty when optotype_box is.
QRectF flanker_pixel_box(const QRectF& optotype_box, Flank flank, double pixel_ratio, EdgeRule edges);

}  // namespace tivorel
