#pragma once

#include <string>
#include <string_view>

#include "core/acuity.h"
#include "core/staircase.h"
#include "core/types.h"

namespace tivorel {

// The lines a chart shows, level 1 the largest.
enum class ChartLines {
    logmar,   // the eleven logMAR lines, 1.0 down to 0.0
    school,   // the school's three: decimal 0.3, 0.7 and 1.0
    decimal,  // the clinic's fourteen: decimal 0.1, 0.15, 0.2 .. 1.0, 1.2, 1.5, 2.0
};

// How a measurement decides a line.
enum class MeasurementRule {
    two_in_a_row,   // the staircase: two right in a row pass, two wrong in a row end
    three_of_four,  // the school's: three right pass, two wrong (of up to four) fail and end
    // The school's from 1.0 down: three right pass and end with the line's grade, two wrong move to
    // the next larger line, or at 0.3 end.
    three_of_four_top_down,
};

// What a run shows and how it measures, chosen once when the program starts.
struct Chart {
    ChartLines lines = ChartLines::logmar;
    MeasurementRule rule = MeasurementRule::two_in_a_row;

    friend bool operator==(const Chart&, const Chart&) = default;
};

inline constexpr Chart kLogmarChart{};
inline constexpr Chart kSchoolScreening{ChartLines::school, MeasurementRule::three_of_four};
inline constexpr Chart kSchoolScreeningTopDown{ChartLines::school, MeasurementRule::three_of_four_top_down};
inline constexpr Chart kDecimalChart{ChartLines::decimal, MeasurementRule::two_in_a_row};

Level last_level(ChartLines lines);
// The line a test of the chart starts at.
Level first_level(const Chart& chart);

// The line's logMAR value, unrounded.
double line_logmar(ChartLines lines, Level level);
// The texts of a line's two captions; the decimal one is also what its optotype is sized from.
std::string line_logmar_text(ChartLines lines, Level level, std::string_view decimal_mark = kFullStop);
std::string line_decimal_text(ChartLines lines, Level level, std::string_view decimal_mark = kFullStop);

// The manual screen's note of the lines the size steps through, "（logMAR 1.0 から 0.0 まで）".
std::string line_range_caption(ChartLines lines);
// The top screen's line under the title, what a run of the chart measures.
std::string measuring_caption(ChartLines lines);

// Whether a measurement of the chart ends in a grade of the school's screening.
bool gives_grades(const Chart& chart);
// Whether each line of a measurement shows the four directions once each, in a random order.
bool each_direction_once_a_line(const Chart& chart);

// The chart's own correct-answer and wrong-answer steps.
StaircaseStep answer_step(const Chart& chart, bool correct, Level level, StaircaseCounters& counters);

// The result sentence's two texts for the way a measurement of the chart ended.
ResultTexts chart_result_texts(const Chart& chart, const EndTest& end,
                               std::string_view decimal_mark = kFullStop);

// The result alone, as a record keeps it: the grade letter of the school's screening ("A"), the
// decimal acuity of the other charts as their result sentence shows it ("0.50", "1.0以上").
std::string chart_result_value(const Chart& chart, const EndTest& end,
                               std::string_view decimal_mark = kFullStop);

}  // namespace tivorel
