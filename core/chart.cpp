#include "core/chart.h"

#include <cmath>

#include "core/screening.h"

namespace tivorel {
namespace {

double school_decimal(Level level) {
    return kSchoolDecimals[static_cast<std::size_t>(level - kFirstLevel)];
}

}  // namespace

Level last_level(ChartLines lines) {
    return lines == ChartLines::school ? kSchoolLineCount : kLastLevel;
}

double line_logmar(ChartLines lines, Level level) {
    if (lines == ChartLines::school) {
        return -std::log10(school_decimal(level));
    }
    return logmar_value(level);
}

std::string line_logmar_text(ChartLines lines, Level level, std::string_view decimal_mark) {
    if (lines == ChartLines::school) {
        // Two decimals tell the school's lines apart from the eleven (0.52 is not the 0.5 line).
        return format_fixed(line_logmar(lines, level), 2, decimal_mark);
    }
    return logmar_text(level, decimal_mark);
}

std::string line_decimal_text(ChartLines lines, Level level, std::string_view decimal_mark) {
    if (lines == ChartLines::school) {
        return format_fixed(school_decimal(level), 1, decimal_mark);
    }
    return decimal_text(level, decimal_mark);
}

std::string line_range_caption(ChartLines lines) {
    if (lines == ChartLines::school) {
        return "（小数視力 0.3・0.7・1.0）";
    }
    return "（logMAR 1.0 から 0.0 まで）";
}

StaircaseStep answer_step(const Chart& chart, bool correct, Level level, StaircaseCounters& counters) {
    if (chart.rule == MeasurementRule::three_of_four) {
        return correct ? school_seikai(level, counters) : school_fuseikai(level, counters);
    }
    return correct ? seikai(level, counters) : fuseikai(level, counters);
}

ResultTexts chart_result_texts(const Chart& chart, const EndTest& end, std::string_view decimal_mark) {
    if (chart.rule == MeasurementRule::three_of_four) {
        return grade_texts(grade_of(end), decimal_mark);
    }
    return result_texts(end.level, end.ending, decimal_mark);
}

std::string chart_result_value(const Chart& chart, const EndTest& end, std::string_view decimal_mark) {
    if (chart.rule == MeasurementRule::three_of_four) {
        return grade_letter(grade_of(end));
    }
    return decimal_result(end.level, end.ending, decimal_mark);
}

}  // namespace tivorel
