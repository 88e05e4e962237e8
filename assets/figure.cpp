#include "assets/figure.h"

namespace tivorel {

namespace {

// A black part as a range of bands: columns [first_column, end_column), rows [first_row, end_row).
struct BandSpan {
    int first_column;
    int end_column;
    int first_row;
    int end_row;
};

// The spine lies along the edge opposite the opening; the bars are bands 1, 3 and 5 running toward
// the opening, from the spine to the open edge, which leaves bands 2 and 4 as the white gaps.
constexpr BandSpan kFigures[kOrientationCount][kBlackPartCount] = {
    // Opening up: spine along the bottom, bars in columns 0, 2, 4.
    {{0, 5, 4, 5}, {0, 1, 0, 4}, {2, 3, 0, 4}, {4, 5, 0, 4}},
    // Opening right: spine along the left, bars in rows 0, 2, 4.
    {{0, 1, 0, 5}, {1, 5, 0, 1}, {1, 5, 2, 3}, {1, 5, 4, 5}},
    // Opening down: spine along the top, bars in columns 0, 2, 4.
    {{0, 5, 0, 1}, {0, 1, 1, 5}, {2, 3, 1, 5}, {4, 5, 1, 5}},
    // Opening left: spine along the right, bars in rows 0, 2, 4.
    {{4, 5, 0, 5}, {0, 4, 0, 1}, {0, 4, 2, 3}, {0, 4, 4, 5}},
};

// The ring's gap toward each orientation.
constexpr BandSpan kGaps[kOrientationCount] = {
    {2, 3, 0, 2},  // up
    {3, 5, 2, 3},  // right
    {2, 3, 3, 5},  // down
    {0, 2, 2, 3},  // left
};

template <typename Rect, typename Edges>
Rect grid_rect(const BandSpan& span, const Edges& columns, const Edges& rows) {
    const auto left = columns[span.first_column];
    const auto top = rows[span.first_row];
    return Rect(left, top, columns[span.end_column] - left, rows[span.end_row] - top);
}

template <typename Rect, typename Edges>
std::array<Rect, kBlackPartCount> black_parts_on(Orientation orientation, const Edges& columns,
                                                 const Edges& rows) {
    std::array<Rect, kBlackPartCount> parts{};
    if (orientation < 0 || orientation >= kOrientationCount) {
        return parts;
    }
    for (int i = 0; i < kBlackPartCount; ++i) {
        parts[i] = grid_rect<Rect>(kFigures[orientation][i], columns, rows);
    }
    return parts;
}

template <typename Rect, typename Edges>
Rect ring_gap_on(Orientation orientation, const Edges& columns, const Edges& rows) {
    if (orientation < 0 || orientation >= kOrientationCount) {
        return {};
    }
    return grid_rect<Rect>(kGaps[orientation], columns, rows);
}

}  // namespace

std::array<QRect, kBlackPartCount> black_parts(Orientation orientation, const BandEdges& columns,
                                               const BandEdges& rows) {
    return black_parts_on<QRect>(orientation, columns, rows);
}

std::array<QRectF, kBlackPartCount> black_parts(Orientation orientation, const ExactEdges& columns,
                                                const ExactEdges& rows) {
    return black_parts_on<QRectF>(orientation, columns, rows);
}

BandRange detail_bands(Optotype optotype) {
    switch (optotype) {
        case Optotype::tumbling_e:
            return {0, 5};
        case Optotype::landolt_ring:
            return {2, 3};
    }
    return {0, 0};
}

QRect ring_gap(Orientation orientation, const BandEdges& columns, const BandEdges& rows) {
    return ring_gap_on<QRect>(orientation, columns, rows);
}

QRectF ring_gap(Orientation orientation, const ExactEdges& columns, const ExactEdges& rows) {
    return ring_gap_on<QRectF>(orientation, columns, rows);
}

}  // namespace tivorel
