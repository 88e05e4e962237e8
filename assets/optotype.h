#pragma once

#include <QImage>

#include "assets/figure.h"
#include "core/types.h"

class QPainter;
class QRectF;

namespace tivorel {

// Side of the four reference pictures of the optotype, pixels.
inline constexpr int kReferencePictureSide = 886;

// Band edges of a figure that starts at start_px and is length_px long, in whole device pixels.
// The start goes to the nearest whole pixel (halves upward) and edge i lies the nearest whole number
// of pixels to i * length_px / 5 beyond it, so edge 5 closes the box. Where the figure lies within a
// pixel thus never changes its shape. A length that is not a positive finite number, or a start
// that is not finite, gives six equal edges: no figure. Edges far outside any device are clamped.
BandEdges band_edges(double start_px, double length_px);

// Fills box (logical coordinates of the painter) white and paints the black E opening toward
// orientation, snapped to the device's pixels so that it stays crisp at any pixel ratio. Only the
// part of the box on the device is painted; an empty or non-finite box paints nothing. Where the
// painter rotates, shears or mirrors, the bands snap to whole logical units instead.
//
// The Landolt ring fills the same whole-pixel box: its outer and inner circles (ellipses where the
// box is not square) are smooth, anti-aliased by the area of each pixel they cover, the inner one a
// fifth of the box in from the outer; its gap is the E's middle band across the opening, so its two
// sides are crisp, on whole pixels, and the gap is exactly as wide as that band of the E.
//
// With sub-pixel edges the box is taken where it lies, unrounded, and every edge of the figure falls
// where the box puts it: the pixels it crosses are grey by the share they show of the white
// (subpixel_picture). Every figure of a screen is drawn here, so each follows the run's rule.
void paint_optotype(QPainter& painter, const QRectF& box, Orientation orientation,
                    Optotype optotype = Optotype::tumbling_e, EdgeRule edges = EdgeRule::whole_pixels);

// Paints the figure of optotype opening toward orientation on a grid of whole units of the
// painter, its band edges columns across and rows down, over a box that is already white: the E's
// black parts, or the ring and its white gap.
void paint_figure(QPainter& painter, const BandEdges& columns, const BandEdges& rows, Orientation orientation,
                  Optotype optotype);

// The 886 by 886 picture of the E opening toward orientation.
QImage reference_picture(Orientation orientation);

}  // namespace tivorel
