#pragma once

#include <array>

#include <QRect>

#include "core/types.h"

namespace tivorel {

// The figures the chart can show: the tumbling E, or the Landolt ring with its gap where the E
// opens. Both fill the same box and have strokes and gaps of one fifth of it.
enum class Optotype {
    tumbling_e,
    landolt_ring,
};

// How a figure meets the device's pixels: every edge on a whole pixel, black and white only; or
// every edge where the chart puts it, each pixel on an edge the grey whose luminance is the share of
// it left uncovered, so that summed in linear light each bar, gap and stroke has its true width.
enum class EdgeRule {
    whole_pixels,
    subpixel,
};

// Positions of the six band edges of the E in one direction, in whole pixels of some grid:
// edge 0 is where the figure starts, edge 5 where it ends.
using BandEdges = std::array<int, 6>;

// The same edges where the chart puts them, in fractions of a pixel.
using ExactEdges = std::array<double, 6>;

// The spine and the three bars.
inline constexpr int kBlackPartCount = 4;

// The black parts of the E opening toward orientation, on the grid given by the band edges across
// (columns) and down (rows). An orientation outside 0..3 has no figure: all parts are empty.
std::array<QRect, kBlackPartCount> black_parts(Orientation orientation, const BandEdges& columns,
                                               const BandEdges& rows);
std::array<QRectF, kBlackPartCount> black_parts(Orientation orientation, const ExactEdges& columns,
                                                const ExactEdges& rows);

// The bands, counted from edge 0 in each direction, whose widths are the detail the eye must
// resolve: all five of the E (its bars and gaps); the middle one of the ring, its gap.
struct BandRange {
    int first;
    int end;
};
BandRange detail_bands(Optotype optotype);

// The gap of the Landolt ring opening toward orientation, on the same grid: the middle band across
// the opening (between edges 2 and 3), from the ring's outer edge to two bands in, which reaches
// past the ring's inner circle. An orientation outside 0..3 has no gap: the rectangle is empty.
QRect ring_gap(Orientation orientation, const BandEdges& columns, const BandEdges& rows);
QRectF ring_gap(Orientation orientation, const ExactEdges& columns, const ExactEdges& rows);

}  // namespace tivorel
