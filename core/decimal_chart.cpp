/*
 * Turns a level of the decimal chart, or the end of a staircase test, into the texts for the
 * records. The texts rest on one table lookup that checks no bounds, so a level must lie on the
 * chart. The result functions therefore settle both chart ends before they look up a line.
 */
#include "core/decimal_chart.h"

#include <cmath>

namespace tivorel {
namespace {

double acuity(Level level) {
    return kDecimalAcuities[static_cast<std::size_t>(level - kFirstLevel)];
}

}  // namespace

std::string decimal_line_text(Level level, std::string_view decimal_mark) {
    std::string text = format_fixed(acuity(level), 2, decimal_mark);
    // Every value has at most two decimals, so the text of two holds it exactly; a second that is
    // 0 is not written.
    if (text.ends_with('0')) {
        // One zero at most goes: "1.00" becomes "1.0", while "0.15" stays.
        text.pop_back();
    }
    return text;
}

double decimal_line_logmar(Level level) {
    return -std::log10(acuity(level));
}

std::string decimal_line_logmar_text(Level level, std::string_view decimal_mark) {
    return format_fixed(decimal_line_logmar(level), 2, decimal_mark);
}

std::string decimal_chart_result(const EndTest& end, std::string_view decimal_mark) {
    if (end.ending == TestEnding::two_correct) {
        return "2.0以上";
    }
    if (end.level <= kFirstLevel) {
        return "0.1未満";
    }
    return decimal_line_text(static_cast<Level>(end.level - 1), decimal_mark);
}

ResultTexts decimal_result_texts(const EndTest& end, std::string_view decimal_mark) {
    const std::string decimal = decimal_chart_result(end, decimal_mark);
    if (end.ending == TestEnding::two_correct) {
        return {"logMAR -0.30以下", "小数視力 " + decimal};
    }
    if (end.level <= kFirstLevel) {
        return {"logMAR 1.0超", "小数視力 " + decimal};
    }
    const auto passed = static_cast<Level>(end.level - 1);
    return {logmar_caption(decimal_line_logmar_text(passed, decimal_mark)), decimal_caption(decimal)};
}

}  // namespace tivorel
