#pragma once

#include <optional>
#include <vector>

#include <QRectF>

#include "assets/figure.h"

namespace tivorel {

// A figure as the eye sums it: its outer size and the bands that are its detail, each the darkness
// (1 - luminance) of the pixels across it, or the lightness across a gap, summed in linear light
// between the middles of its neighbours; device pixels.
struct PictureWidths {
    double width = 0;
    double height = 0;
    std::vector<double> across;  // the detail's bands from left to right
    std::vector<double> down;    // from top to bottom
};

// The widths of optotype painted with sub-pixel edges in box (device pixels, unrounded, where the
// screen puts it) at pixel_ratio, read from the picture that paint_optotype paints along lines
// through the detail and the figure's middle. Nothing when the box is not finite and positive, or
// larger than longest_side.
std::optional<PictureWidths> picture_widths(const QRectF& box, double pixel_ratio, Optotype optotype,
                                            double longest_side);

}  // namespace tivorel
