#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/acuity.h"
#include "core/staircase.h"
#include "core/types.h"

// The Japanese clinic's wall chart: decimal acuity 0.1 to 2.0 in fourteen lines, measured by the
// staircase's rule and recorded as decimal acuity.
namespace tivorel {

inline constexpr Level kDecimalLineCount = 14;

// Decimal acuity of the lines, level 1 first.
inline constexpr std::array<double, kDecimalLineCount> kDecimalAcuities{0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6,
                                                                        0.7, 0.8,  0.9, 1.0, 1.2, 1.5, 2.0};

// The line's value as Japanese records write it: one decimal, two where the value has them ("1.2",
// "0.15"). Its optotype is sized from this text.
std::string decimal_line_text(Level level, std::string_view decimal_mark = kFullStop);

// The line's logMAR, unrounded, and its text with two decimals ("-0.08" for 1.2).
double decimal_line_logmar(Level level);
std::string decimal_line_logmar_text(Level level, std::string_view decimal_mark = kFullStop);

// The decimal acuity of the last line passed as the result box writes it ("1.2"), or beyond the
// chart's ends "2.0以上" and "0.1未満".
std::string decimal_chart_result(const EndTest& end, std::string_view decimal_mark = kFullStop);

// The captions of the last line passed, or one of the two fixed results beyond the chart's ends
// ("logMAR -0.30以下" with "小数視力 2.0以上", "logMAR 1.0超" with "小数視力 0.1未満"), which keep their
// full stop whatever the decimal mark, like the logMAR chart's.
ResultTexts decimal_result_texts(const EndTest& end, std::string_view decimal_mark = kFullStop);

}  // namespace tivorel
