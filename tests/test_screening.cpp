#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/chart.h"
#include "core/presentation.h"
#include "core/reliability.h"
#include "core/screening.h"
#include "tests/staircase_script.h"

namespace tivorel {
namespace {

using testing::joined;
using testing::MeasurementWindow;
using testing::play;
using testing::VirtualClock;

// ---- The school's rule on its own -------------------------------------------------------------

TEST(SchoolRule, ThreeRightPassAndTwoWrongFailWhateverTheirOrder) {
    struct Row {
        const char* name;
        StaircaseCounters before;
        bool correct;
        Level level;
        StaircaseStep step;
        StaircaseCounters after;
    };
    const Row rows[] = {
        {"first right", {0, 0}, true, 1, PresentAgain{}, {1, 0}},
        {"a wrong answer keeps the right ones", {2, 0}, false, 2, PresentAgain{}, {2, 1}},
        {"a right answer keeps the wrong one", {1, 1}, true, 3, PresentAgain{}, {2, 1}},
        {"third right of four passes 0.3", {2, 1}, true, 1, RaiseLevel{2}, {0, 0}},
        {"third right in a row passes 0.7", {2, 0}, true, 2, RaiseLevel{3}, {0, 0}},
        {"third right at 1.0 ends best", {2, 1}, true, 3, EndTest{3, TestEnding::two_correct}, {3, 1}},
        {"second wrong fails the line", {2, 1}, false, 2, EndTest{2, TestEnding::two_wrong}, {2, 2}},
        {"two wrong at once fail 0.3", {0, 1}, false, 1, EndTest{1, TestEnding::two_wrong}, {0, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StaircaseCounters counters = row.before;
        const StaircaseStep step = answer_step(kSchoolScreening, row.correct, row.level, counters);
        EXPECT_EQ(step, row.step);
        EXPECT_EQ(counters, row.after);
    }
}

TEST(SchoolRule, ScriptedAnswersGiveTheirGrades) {
    struct Row {
        const char* name;
        const char* script;
        std::string transcript;
        std::string mark = ".";
    };
    const std::string a = "result 判定 A / （小数視力 1.0以上）, kekka";
    const std::string b = "result 判定 B / （小数視力 0.9～0.7）, kekka";
    const std::string c = "result 判定 C / （小数視力 0.6～0.3）, kekka";
    const std::string d = "result 判定 D / （小数視力 0.3未満）, kekka";
    const Row rows[] = {
        {"every answer right", "C C C C C C C C C", "E1, E1, E1, E2, E2, E2, E3, E3, E3, " + a},
        {"one wrong at each line still passes", "C W C C W C C C C C W C",
         "E1, E1, E1, E1, E2, E2, E2, E2, E3, E3, E3, E3, " + a},
        {"two wrong at 1.0", "C C C C C C W C W", "E1, E1, E1, E2, E2, E2, E3, E3, E3, " + b},
        {"two wrong at 0.7 after two right", "C C C C C W W", "E1, E1, E1, E2, E2, E2, E2, " + c},
        {"two wrong at 0.3", "C W C W", "E1, E1, E1, E1, " + d},
        {"「？」 counts as wrong", "? C ?", "E1, E1, E1, " + d},
        {"the range in the regional decimal mark", "C C C C C C W W",
         "E1, E1, E1, E2, E2, E2, E3, E3, result 判定 B / （小数視力 0,9～0,7）, kekka", ","},
        {"re-measure starts again at 0.3", "W W M", "E1, E1, " + d + ", answer pad, result hidden, E1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.script);
        VirtualClock clock;
        StaircaseCounters counters;
        MeasurementWindow window(counters, clock, row.mark, kSchoolScreening);
        play(window, clock, row.script);
        EXPECT_EQ(joined(window.screen.transcript), row.transcript);
    }
}

TEST(SchoolGrades, DeservedGradeAtEachBoundary) {
    struct Row {
        double decimal;
        Grade grade;
    };
    const Row rows[] = {{0.1, Grade::d}, {0.29, Grade::d}, {0.3, Grade::c}, {0.69, Grade::c},
                        {0.7, Grade::b}, {0.99, Grade::b}, {1.0, Grade::a}, {2.0, Grade::a}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.decimal);
        EXPECT_EQ(deserved_grade(row.decimal), row.grade);
    }
}

// ---- The school's lines -----------------------------------------------------------------------

TEST(SchoolLines, CaptionsAndTrueSizesOfTheThreeLines) {
    struct Row {
        Level level;
        const char* logmar;
        const char* decimal;
        float side;  // twips at the reference calibration: 3780 / (10 × decimal)
    };
    const Row rows[] = {
        {1, "logMAR 0.52", "（小数視力 0.3）", 1260},
        {2, "logMAR 0.15", "（小数視力 0.7）", 540},
        {3, "logMAR 0.00", "（小数視力 1.0）", 378},
    };
    ASSERT_EQ(last_level(ChartLines::school), 3);
    ClockedRandomSource random;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const auto presentation =
            prepare_presentation(row.level, {"500", "69", "69"}, kUp, random, kFullStop, ChartLines::school);
        ASSERT_TRUE(presentation);
        EXPECT_EQ(presentation->logmar_label, row.logmar);
        EXPECT_EQ(presentation->decimal_label, row.decimal);
        EXPECT_FLOAT_EQ(presentation->geometry.height, row.side);
        EXPECT_FLOAT_EQ(presentation->geometry.width, row.side);
        EXPECT_FLOAT_EQ(presentation->geometry.left, 5700 - row.side / 2);
    }
}

// ---- How often a grade is right ---------------------------------------------------------------

// The chance of passing one line, three right before two wrong: RRR, or one wrong among the first
// three and then a right one.
double chance_to_pass(double right) {
    return std::pow(right, 3) * (1 + 3 * (1 - right));
}

TEST(GradeChances, MatchTheClosedFormOfTheSchoolRule) {
    for (const double threshold : {1.0, 0.5, 0.3, 0.15, 0.05, 0.0, -0.2}) {
        SCOPED_TRACE(threshold);
        const ModelObserver observer{threshold, kDefaultSpread, kDefaultLapse};
        std::array<double, 3> pass{};
        for (Level level = 1; level <= 3; ++level) {
            pass[static_cast<std::size_t>(level - 1)] =
                chance_to_pass(chance_correct(observer, line_logmar(ChartLines::school, level)));
        }
        const GradeChances chances = grade_chances(observer);
        EXPECT_NEAR(chances[0], pass[0] * pass[1] * pass[2], 1e-12);
        EXPECT_NEAR(chances[1], pass[0] * pass[1] * (1 - pass[2]), 1e-12);
        EXPECT_NEAR(chances[2], pass[0] * (1 - pass[1]), 1e-12);
        EXPECT_NEAR(chances[3], 1 - pass[0], 1e-12);
    }
}

TEST(GradeChances, SureAnswersGiveOneGrade) {
    const std::array<double, 3> always_right{1, 1, 1};
    const std::array<double, 3> seen_to_0_7{1, 1, 0};
    // The one end that can happen; the others are listed with no chance.
    const auto only = [](const std::vector<EndChance>& ends) {
        std::vector<EndChance> possible;
        std::copy_if(ends.begin(), ends.end(), std::back_inserter(possible),
                     [](const EndChance& end) { return end.probability > 0; });
        EXPECT_EQ(possible.size(), 1U);
        EXPECT_DOUBLE_EQ(possible.front().probability, 1);
        return grade_of(possible.front().end);
    };
    EXPECT_EQ(only(end_distribution(kSchoolScreening, always_right)), Grade::a);
    EXPECT_EQ(only(end_distribution(kSchoolScreening, seen_to_0_7)), Grade::b);
}

}  // namespace
}  // namespace tivorel
