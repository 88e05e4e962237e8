#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/acuity.h"
#include "core/decimal_number.h"

namespace tivorel {
namespace {

struct LevelRow {
    Level level;
    const char* logmar;
    const char* decimal;
};

// The chart's eleven lines as printed on it.
constexpr LevelRow kLevelTable[] = {
    {1, "1.0", "0.10"}, {2, "0.9", "0.13"},  {3, "0.8", "0.16"},  {4, "0.7", "0.20"},
    {5, "0.6", "0.25"}, {6, "0.5", "0.32"},  {7, "0.4", "0.40"},  {8, "0.3", "0.50"},
    {9, "0.2", "0.63"}, {10, "0.1", "0.79"}, {11, "0.0", "1.00"},
};

std::string with_comma(std::string text) {
    text.replace(text.find('.'), 1, ",");
    return text;
}

TEST(AcuityScale, EveryLevelHasItsLogmarAndDecimalText) {
    for (const auto& row : kLevelTable) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(logmar_text(row.level), row.logmar);
        EXPECT_EQ(decimal_text(row.level), row.decimal);
    }
}

TEST(AcuityScale, CommaAsDecimalMarkIsUsedForEveryText) {
    for (const auto& row : kLevelTable) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(logmar_text(row.level, ","), with_comma(row.logmar));
        EXPECT_EQ(decimal_text(row.level, ","), with_comma(row.decimal));
    }
}

TEST(AcuityScale, CaptionsFrameTheTexts) {
    EXPECT_EQ(logmar_caption(logmar_text(1)), "logMAR 1.0");
    EXPECT_EQ(decimal_caption(decimal_text(1)), "（小数視力 0.10）");
    EXPECT_EQ(logmar_caption(logmar_text(11)), "logMAR 0.0");
    EXPECT_EQ(decimal_caption(decimal_text(11)), "（小数視力 1.00）");
    EXPECT_EQ(logmar_caption(logmar_text(1, ",")), "logMAR 1,0");
    EXPECT_EQ(decimal_caption(decimal_text(1, ",")), "（小数視力 0,10）");
}

TEST(ResultTexts, BoundaryResultsAreFixedAndKeepTheirFullStop) {
    for (const char* mark : {".", ","}) {
        SCOPED_TRACE(mark);
        EXPECT_EQ(result_texts(11, TestEnding::two_correct, mark),
                  (ResultTexts{"logMAR 0.0以下", "小数視力 1.0以上"}));
        EXPECT_EQ(result_texts(1, TestEnding::two_wrong, mark),
                  (ResultTexts{"logMAR 1.0超", "小数視力 0.1未満"}));
    }
}

TEST(ResultTexts, TwoWrongReportsTheLastLevelPassed) {
    const ResultTexts expected[] = {
        {"logMAR 1.0", "（小数視力 0.10）"}, {"logMAR 0.9", "（小数視力 0.13）"},
        {"logMAR 0.8", "（小数視力 0.16）"}, {"logMAR 0.7", "（小数視力 0.20）"},
        {"logMAR 0.6", "（小数視力 0.25）"}, {"logMAR 0.5", "（小数視力 0.32）"},
        {"logMAR 0.4", "（小数視力 0.40）"}, {"logMAR 0.3", "（小数視力 0.50）"},
        {"logMAR 0.2", "（小数視力 0.63）"}, {"logMAR 0.1", "（小数視力 0.79）"},
    };
    for (Level level = 2; level <= 11; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(result_texts(level, TestEnding::two_wrong), expected[level - 2]);
    }
    EXPECT_EQ(result_texts(2, TestEnding::two_wrong, ","), (ResultTexts{"logMAR 1,0", "（小数視力 0,10）"}));
}

TEST(FormatFixed, WritesALeadingZeroAndNoNegativeZero) {
    EXPECT_EQ(format_fixed(0.5, 1, "."), "0.5");
    EXPECT_EQ(format_fixed(-0.04, 1, "."), "0.0");
    EXPECT_EQ(format_fixed(1.1 - 11 / 10.0, 1, "."), "0.0");
    EXPECT_EQ(format_fixed(7.0, 2, "٫"), "7٫00");
}

TEST(FormatFixed, WritesEveryDigitOfAHugeNumberAndReadsItBack) {
    const double largest = std::numeric_limits<double>::max();
    const std::string text = format_fixed(largest, 2, ",");
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_TRUE(text.starts_with("17976931348623157"));
    EXPECT_TRUE(text.ends_with(",00"));
    EXPECT_EQ(parse_decimal(text, ","), largest);
}

}  // namespace
}  // namespace tivorel
