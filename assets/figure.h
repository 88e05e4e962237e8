#pragma once

#include <array>

#include <QRect>

#include "core/types.h"

namespace tivorel {

// Positions of the six band edges of the E in one direction, in whole pixels of some grid:
// edge 0 is where the figure starts, edge 5 where it ends.
using BandEdges = std::array<int, 6>;

// The spine and the three bars.
inline constexpr int kBlackPartCount = 4;

// The black parts of the E opening toward orientation, on the grid given by the band edges across
// (columns) and down (rows). An orientation outside 0..3 has no figure: all parts are empty.
std::array<QRect, kBlackPartCount> black_parts(Orientation orientation, const BandEdges& columns,
                                               const BandEdges& rows);

}  // namespace tivorel
