#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include "assets/figure.h"
#include "core/types.h"

namespace tivorel {

// The figure of optotype opening toward orientation filling box (pixels of the grid, unrounded), by
// the sub-pixel rule, on white: one picture pixel for each of the given pixels of the grid. Each is
// the grey of the luminance left uncovered: exact for the E's rectangles, and for the ring exact
// across its gap's sides and sampled along them. An orientation outside 0..3 has no figure.
QImage subpixel_picture(const QRectF& box, const QRect& pixels, Orientation orientation, Optotype optotype);

// The edges of the five bands of a figure that starts at start and is length long, unrounded.
ExactEdges exact_band_edges(double start, double length);

}  // namespace tivorel
