#include "core/chart.h"

#include <cmath>

#include "core/decimal_chart.h"
#include "core/screening.h"

namespace tivorel {
namespace {

double school_decimal(Level level) {
    return kSchoolDecimals[static_cast<std::size_t>(level - kFirstLevel)];
}

}  // namespace

Level last_level(ChartLines lines) {
    switch (lines) {
        case ChartLines::school:
            return kSchoolLineCount;
        case ChartLines::decimal:
            return kDecimalLineCount;
        case ChartLines::logmar:
            break;
    }
    return kLastLevel;
}

Level first_level(const Chart& chart) {
    return chart.rule == MeasurementRule::three_of_four_top_down ? kSchoolLineCount : kFirstLevel;
}

double line_logmar(ChartLines lines, Level level) {
    switch (lines) {
        case ChartLines::school:
            return -std::log10(school_decimal(level));
        case ChartLines::decimal:
            return decimal_line_logmar(level);
        case ChartLines::logmar:
            break;
    }
    return logmar_value(level);
}

std::string line_logmar_text(ChartLines lines, Level level, std::string_view decimal_mark) {
    switch (lines) {
        case ChartLines::school:
            // Two decimals tell the school's lines apart from the eleven (0.52 is not the 0.5 line).
            return format_fixed(line_logmar(lines, level), 2, decimal_mark);
        case ChartLines::decimal:
            return decimal_line_logmar_text(level, decimal_mark);
        case ChartLines::logmar:
            break;
    }
    return logmar_text(level, decimal_mark);
}

std::string line_decimal_text(ChartLines lines, Level level, std::string_view decimal_mark) {
    switch (lines) {
        case ChartLines::school:
            return format_fixed(school_decimal(level), 1, decimal_mark);
        case ChartLines::decimal:
            return decimal_line_text(level, decimal_mark);
        case ChartLines::logmar:
            break;
    }
    return decimal_text(level, decimal_mark);
}

std::string line_range_caption(ChartLines lines) {
    switch (lines) {
        case ChartLines::school:
            return "（小数視力 0.3・0.7・1.0）";
        case ChartLines::decimal:
            return "（小数視力 0.1 から 2.0 まで）";
        case ChartLines::logmar:
            break;
    }
    return "（logMAR 1.0 から 0.0 まで）";
}

std::string measuring_caption(ChartLines lines) {
    if (lines == ChartLines::school) {
        return "あなたの視力を学校の370方式で判定します";
    }
    return "あなたの視力をlogMAR配列で測ります";
}

bool gives_grades(const Chart& chart) {
    return chart.rule == MeasurementRule::three_of_four ||
           chart.rule == MeasurementRule::three_of_four_top_down;
}

bool each_direction_once_a_line(const Chart& chart) {
    // The school's manual shows the four directions at each line; the staircase only never repeats one.
    return gives_grades(chart);
}

StaircaseStep answer_step(const Chart& chart, bool correct, Level level, StaircaseCounters& counters) {
    switch (chart.rule) {
        case MeasurementRule::three_of_four:
            return correct ? school_seikai(level, counters) : school_fuseikai(level, counters);
        case MeasurementRule::three_of_four_top_down:
            return correct ? school_top_down_seikai(level, counters)
                           : school_top_down_fuseikai(level, counters);
        case MeasurementRule::two_in_a_row:
            break;
    }
    return correct ? seikai(level, counters, last_level(chart.lines)) : fuseikai(level, counters);
}

ResultTexts chart_result_texts(const Chart& chart, const EndTest& end, std::string_view decimal_mark) {
    if (gives_grades(chart)) {
        return grade_texts(grade_of(end), decimal_mark);
    }
    if (chart.lines == ChartLines::decimal) {
        return decimal_result_texts(end, decimal_mark);
    }
    return result_texts(end.level, end.ending, decimal_mark);
}

std::string chart_result_value(const Chart& chart, const EndTest& end, std::string_view decimal_mark) {
    if (gives_grades(chart)) {
        return grade_letter(grade_of(end));
    }
    if (chart.lines == ChartLines::decimal) {
        return decimal_chart_result(end, decimal_mark);
    }
    return decimal_result(end.level, end.ending, decimal_mark);
}

}  // namespace tivorel
