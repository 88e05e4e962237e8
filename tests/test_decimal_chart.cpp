#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/chart.h"
#include "core/decimal_chart.h"
#include "core/presentation.h"
#include "core/reliability.h"
#include "tests/chart_checks.h"
#include "tests/staircase_script.h"

namespace tivorel {
namespace {

using testing::expect_lines;
using testing::expect_transcripts;
using testing::joined;
using testing::LineRow;
using testing::MeasurementWindow;
using testing::play;
using testing::repeated;
using testing::ScriptRow;
using testing::VirtualClock;

// ---- The fourteen lines -----------------------------------------------------------------------

const LineRow kLines[] = {
    {1, "logMAR 1.00", "（小数視力 0.1）", 3780},  {2, "logMAR 0.82", "（小数視力 0.15）", 2520},
    {3, "logMAR 0.70", "（小数視力 0.2）", 1890},  {4, "logMAR 0.52", "（小数視力 0.3）", 1260},
    {5, "logMAR 0.40", "（小数視力 0.4）", 945},   {6, "logMAR 0.30", "（小数視力 0.5）", 756},
    {7, "logMAR 0.22", "（小数視力 0.6）", 630},   {8, "logMAR 0.15", "（小数視力 0.7）", 540},
    {9, "logMAR 0.10", "（小数視力 0.8）", 472.5}, {10, "logMAR 0.05", "（小数視力 0.9）", 420},
    {11, "logMAR 0.00", "（小数視力 1.0）", 378},  {12, "logMAR -0.08", "（小数視力 1.2）", 315},
    {13, "logMAR -0.18", "（小数視力 1.5）", 252}, {14, "logMAR -0.30", "（小数視力 2.0）", 189},
};

TEST(DecimalLines, CaptionsAndSizesOfTheFourteenLines) {
    ASSERT_EQ(last_level(ChartLines::decimal), 14);
    expect_lines(ChartLines::decimal, kLines);
}

TEST(DecimalLines, RegionalDecimalMarkWritesAndSizesTheSame) {
    ClockedRandomSource random;
    const auto presentation =
        prepare_presentation(2, {"300", "61", "55"}, kUp, random, ",", ChartLines::decimal);
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->decimal_label, "（小数視力 0,15）");
    EXPECT_EQ(presentation->logmar_label, "logMAR 0,82");
    // 3780 × (69 / 61) × (300 / 500) / 1.5 and the same across on the 55 mm side.
    EXPECT_FLOAT_EQ(presentation->geometry.height, 1710.2951f);
    EXPECT_FLOAT_EQ(presentation->geometry.width, 1896.8727f);
    EXPECT_EQ(line_range_caption(ChartLines::decimal), "（小数視力 0.1 から 2.0 まで）");
}

// ---- The staircase over them ------------------------------------------------------------------

// The presentations of a run that passes every line up to `passed` with two right answers each.
std::string climb_to(Level passed) {
    std::string transcript;
    for (Level level = kFirstLevel; level <= passed; ++level) {
        const std::string e = "E" + std::to_string(level);
        transcript += (transcript.empty() ? "" : ", ") + e + ", " + e;
    }
    return transcript;
}

TEST(DecimalStaircase, EachEndGivesTheLastLinePassed) {
    struct Row {
        Level passed;  // the line before the two wrong answers
        const char* logmar;
        const char* decimal;
    };
    const Row rows[] = {
        {0, "logMAR 1.0超", "小数視力 0.1未満"},  {1, "logMAR 1.00", "（小数視力 0.1）"},
        {2, "logMAR 0.82", "（小数視力 0.15）"},  {3, "logMAR 0.70", "（小数視力 0.2）"},
        {4, "logMAR 0.52", "（小数視力 0.3）"},   {5, "logMAR 0.40", "（小数視力 0.4）"},
        {6, "logMAR 0.30", "（小数視力 0.5）"},   {7, "logMAR 0.22", "（小数視力 0.6）"},
        {8, "logMAR 0.15", "（小数視力 0.7）"},   {9, "logMAR 0.10", "（小数視力 0.8）"},
        {10, "logMAR 0.05", "（小数視力 0.9）"},  {11, "logMAR 0.00", "（小数視力 1.0）"},
        {12, "logMAR -0.08", "（小数視力 1.2）"}, {13, "logMAR -0.18", "（小数視力 1.5）"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.decimal);
        VirtualClock clock;
        StaircaseCounters counters;
        MeasurementWindow window(counters, clock, ".", kDecimalChart);
        const std::string climb = repeated("C", 2 * row.passed);
        play(window, clock, climb.empty() ? "W W" : climb + " W W");
        const std::string failed = "E" + std::to_string(row.passed + 1);
        std::string expected = climb_to(row.passed);
        expected += (expected.empty() ? "" : ", ") + failed + ", " + failed;
        EXPECT_EQ(joined(window.screen.transcript),
                  expected + ", result " + row.logmar + " / " + row.decimal + ", kekka");
    }
}

TEST(DecimalStaircase, ScriptedRuns) {
    const ScriptRow rows[] = {
        {"every line passed up to 2.0", repeated("C", 28),
         climb_to(14) + ", result logMAR -0.30以下 / 小数視力 2.0以上, kekka"},
        // 1.0 is no longer the last line: two right there climb to 1.2.
        {"1.0 passed climbs on", repeated("C", 22) + " W W",
         climb_to(11) + ", E12, E12, result logMAR 0.00 / （小数視力 1.0）, kekka"},
        {"a wrong answer between right ones at 1.5, then 2.0 failed", repeated("C", 24) + " C W C C ? ?",
         climb_to(12) + ", E13, E13, E13, E13, E14, E14, result logMAR -0.18 / （小数視力 1.5）, kekka"},
        {"the regional decimal mark", repeated("C", 24) + " W W",
         climb_to(12) + ", E13, E13, result logMAR -0,08 / （小数視力 1,2）, kekka", ","},
        {"the ends keep their full stop", repeated("C", 28),
         climb_to(14) + ", result logMAR -0.30以下 / 小数視力 2.0以上, kekka", ","},
        {"re-measure starts again at 0.1", "C C W W M",
         "E1, E1, E2, E2, result logMAR 1.00 / （小数視力 0.1）, kekka, answer pad, result hidden, E1"},
    };
    expect_transcripts(kDecimalChart, rows);
}

// ---- How much a result varies -----------------------------------------------------------------

// The results worst first, as a record's logMAR reads them: no line passed counts one line beyond 0.1.
constexpr double kResultLogmar[] = {1.1,  1.00, 0.82, 0.70, 0.52,  0.40,  0.30, 0.22,
                                    0.15, 0.10, 0.05, 0.00, -0.08, -0.18, -0.30};

// Two right in a row before two wrong in a row, from a fresh line: RR, WRR, RWRR, WRWRR ... summed.
double chance_to_pass(double right) {
    const double wrong = 1 - right;
    return right * right * (1 + wrong) / (1 - right * wrong);
}

TEST(DecimalReliability, ChainMatchesTheLineByLineProduct) {
    const ModelObserver observers[] = {{0.0, kDefaultSpread, kDefaultLapse}, {-0.18, 0.15, 0.05}};
    for (const ModelObserver& observer : observers) {
        SCOPED_TRACE(observer.threshold);
        // The chance of each result: every line below passed, the next one failed.
        std::vector<double> expected;
        double reached = 1;
        for (std::size_t line = 0; line < kDecimalAcuities.size(); ++line) {
            const double pass = chance_to_pass(chance_correct(observer, -std::log10(kDecimalAcuities[line])));
            expected.push_back(reached * (1 - pass));
            reached *= pass;
        }
        expected.push_back(reached);

        const std::vector<ResultChance> results =
            result_distribution(kDecimalChart, line_chances(observer, ChartLines::decimal));
        ASSERT_EQ(results.size(), expected.size());
        double mean = 0;
        double square = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(kResultLogmar[i]);
            EXPECT_NEAR(results[i].probability, expected[i], 1e-12);
            EXPECT_DOUBLE_EQ(results[i].value.logmar, kResultLogmar[i]);
            mean += expected[i] * kResultLogmar[i];
            square += expected[i] * kResultLogmar[i] * kResultLogmar[i];
        }
        const Reliability row = reliability(observer, kDecimalChart);
        EXPECT_NEAR(row.mean, mean, 1e-12);
        EXPECT_NEAR(row.sd, std::sqrt(square - mean * mean), 1e-9);
        EXPECT_NEAR(row.beyond, expected.front() + expected.back(), 1e-12);
    }
}

}  // namespace
}  // namespace tivorel
