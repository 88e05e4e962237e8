#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

namespace tivorel {

// Texts are UTF-8. The decimal mark is the one of the user's regional settings ("." or "," ...).
inline constexpr std::string_view kFullStop = ".";

// 1.1 - level / 10: 1.0 at level 1, 0.0 at level 11.
double logmar_value(Level level);
// "#0.0" text of logmar_value, e.g. "1.0" at level 1.
std::string logmar_text(Level level, std::string_view decimal_mark = kFullStop);
// "#0.00" text of 0.1 * 1.2589^(level - 1), e.g. "0.13" at level 2.
std::string decimal_text(Level level, std::string_view decimal_mark = kFullStop);

// "logMAR 1.0"
std::string logmar_caption(std::string_view logmar);
// "（小数視力 0.10）"
std::string decimal_caption(std::string_view decimal);

enum class TestEnding {
    two_correct,  // two correct answers in a row at level 11
    two_wrong,    // two wrong answers in a row, at any level
};

struct ResultTexts {
    std::string logmar;
    std::string decimal;

    friend bool operator==(const ResultTexts&, const ResultTexts&) = default;
};

// The result of a test that ended at `level`: the captions of the last level passed, or one of the
// two fixed boundary results (which keep their full stop whatever the decimal mark).
ResultTexts result_texts(Level level, TestEnding ending, std::string_view decimal_mark = kFullStop);

// The decimal acuity of that result alone, as its caption shows it: "0.50", "1.0以上", "0.1未満".
std::string decimal_result(Level level, TestEnding ending, std::string_view decimal_mark = kFullStop);

// Writes value with exactly `decimals` digits after the mark and at least one before it.
std::string format_fixed(double value, int decimals, std::string_view decimal_mark);

}  // namespace tivorel
