#include "core/acuity.h"

#include <charconv>
#include <cmath>

namespace tivorel {
namespace {

// The base is the chart's own constant, not 10^0.1.
constexpr double kLineRatio = 1.2589;

double decimal_acuity(std::int16_t steps_above_0_1) {
    return 0.1 * std::pow(kLineRatio, static_cast<double>(steps_above_0_1));
}

std::int16_t difference(Level a, std::int16_t b) {
    return static_cast<std::int16_t>(a - b);
}

}  // namespace

std::string format_fixed(double value, int decimals, std::string_view decimal_mark) {
    // The largest double has 309 digits before the mark; the text grows until the number fits.
    std::string text(32, '\0');
    for (;;) {
        const auto written =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
        if (written.ec == std::errc()) {
            text.resize(static_cast<std::size_t>(written.ptr - text.data()));
            break;
        }
        text.resize(text.size() * 2);
    }
    // Rounding may leave "-0.0" for a value just below zero, which is zero and has no sign. Other
    // negative values keep the ASCII minus sign, as every number the program writes does.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    if (const auto mark = text.find('.'); mark != std::string::npos) {
        text.replace(mark, 1, decimal_mark);
    }
    return text;
}

double logmar_value(Level level) {
    return 1.1 - static_cast<double>(level) / 10.0;
}

std::string logmar_text(Level level, std::string_view decimal_mark) {
    return format_fixed(logmar_value(level), 1, decimal_mark);
}

std::string decimal_text(Level level, std::string_view decimal_mark) {
    return format_fixed(decimal_acuity(difference(level, 1)), 2, decimal_mark);
}

std::string logmar_caption(std::string_view logmar) {
    return std::string("logMAR ").append(logmar);
}

std::string decimal_caption(std::string_view decimal) {
    return std::string("（小数視力 ").append(decimal).append("）");
}

std::string decimal_result(Level level, TestEnding ending, std::string_view decimal_mark) {
    if (ending == TestEnding::two_correct) {
        return "1.0以上";
    }
    if (level <= kFirstLevel) {
        return "0.1未満";
    }
    // The decimal caption of the level below, the last one passed.
    return format_fixed(decimal_acuity(difference(level, 2)), 2, decimal_mark);
}

ResultTexts result_texts(Level level, TestEnding ending, std::string_view decimal_mark) {
    const std::string decimal = decimal_result(level, ending, decimal_mark);
    if (ending == TestEnding::two_correct) {
        return {"logMAR 0.0以下", "小数視力 " + decimal};
    }
    if (level <= kFirstLevel) {
        return {"logMAR 1.0超", "小数視力 " + decimal};
    }
    // The captions of the level below, the last one passed, computed from the level at the end.
    const double logmar = 1.2 - static_cast<double>(level) / 10.0;
    return {logmar_caption(format_fixed(logmar, 1, decimal_mark)), decimal_caption(decimal)};
}

}  // namespace tivorel
