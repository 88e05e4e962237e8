#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart.h"
#include "core/presentation.h"
#include "core/reliability.h"
#include "core/screening.h"
#include "tests/chart_checks.h"
#include "tests/staircase_script.h"

namespace tivorel {
namespace {

using testing::expect_lines;
using testing::expect_transcripts;
using testing::LineRow;
using testing::MeasurementWindow;
using testing::play;
using testing::ScriptRow;
using testing::VirtualClock;

// ---- The school's rule on its own -------------------------------------------------------------

// One answer at a line with the counters before it, and what the rule makes of it.
struct StepRow {
    const char* name;
    StaircaseCounters before;
    bool correct;
    Level level;
    StaircaseStep step;
    StaircaseCounters after;
};

void expect_steps(const Chart& chart, std::span<const StepRow> rows) {
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.name);
        StaircaseCounters counters = row.before;
        const StaircaseStep step = answer_step(chart, row.correct, row.level, counters);
        EXPECT_EQ(step, row.step);
        EXPECT_EQ(counters, row.after);
    }
}

TEST(SchoolRule, ThreeRightPassAndTwoWrongFailWhateverTheirOrder) {
    const StepRow rows[] = {
        {"first right", {0, 0}, true, 1, PresentAgain{}, {1, 0}},
        {"a wrong answer keeps the right ones", {2, 0}, false, 2, PresentAgain{}, {2, 1}},
        {"a right answer keeps the wrong one", {1, 1}, true, 3, PresentAgain{}, {2, 1}},
        {"third right of four passes 0.3", {2, 1}, true, 1, RaiseLevel{2}, {0, 0}},
        {"third right in a row passes 0.7", {2, 0}, true, 2, RaiseLevel{3}, {0, 0}},
        {"third right at 1.0 ends best", {2, 1}, true, 3, EndTest{3, TestEnding::two_correct}, {3, 1}},
        {"second wrong fails the line", {2, 1}, false, 2, EndTest{2, TestEnding::two_wrong}, {2, 2}},
        {"two wrong at once fail 0.3", {0, 1}, false, 1, EndTest{1, TestEnding::two_wrong}, {0, 2}},
    };
    expect_steps(kSchoolScreening, rows);
}

TEST(SchoolRule, ScriptedAnswersGiveTheirGrades) {
    const std::string a = "result 判定 A / （小数視力 1.0以上）, kekka";
    const std::string b = "result 判定 B / （小数視力 0.9～0.7）, kekka";
    const std::string c = "result 判定 C / （小数視力 0.6～0.3）, kekka";
    const std::string d = "result 判定 D / （小数視力 0.3未満）, kekka";
    const ScriptRow rows[] = {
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
    expect_transcripts(kSchoolScreening, rows);
}

// ---- The school's rule from 1.0 down ------------------------------------------------------------

TEST(SchoolRuleTopDown, APassEndsWithItsLineAndTwoWrongMoveToTheNextLarger) {
    const StepRow rows[] = {
        {"a wrong answer keeps the right ones", {2, 0}, false, 3, PresentAgain{}, {2, 1}},
        {"third right at 1.0 ends best", {2, 1}, true, 3, EndTest{3, TestEnding::two_correct}, {3, 1}},
        {"third right at 0.7 ends there", {2, 0}, true, 2, EndTest{2, TestEnding::two_correct}, {3, 0}},
        {"second wrong at 1.0 moves to 0.7", {1, 1}, false, 3, LowerLevel{2}, {0, 0}},
        {"second wrong at 0.7 moves to 0.3", {0, 1}, false, 2, LowerLevel{1}, {0, 0}},
        {"second wrong at 0.3 ends worst", {2, 1}, false, 1, EndTest{1, TestEnding::two_wrong}, {2, 2}},
    };
    expect_steps(kSchoolScreeningTopDown, rows);
}

TEST(SchoolRuleTopDown, ScriptedAnswersGiveTheirGrades) {
    const std::string a = "result 判定 A / （小数視力 1.0以上）, kekka";
    const std::string b = "result 判定 B / （小数視力 0.9～0.7）, kekka";
    const std::string c = "result 判定 C / （小数視力 0.6～0.3）, kekka";
    const std::string d = "result 判定 D / （小数視力 0.3未満）, kekka";
    const ScriptRow rows[] = {
        {"three right at 1.0 end at once", "C C C", "E3, E3, E3, " + a},
        {"one wrong at 1.0 still passes", "C W C C", "E3, E3, E3, E3, " + a},
        {"two wrong at 1.0, then 0.7 passed", "W W C C C", "E3, E3, E2, E2, E2, " + b},
        {"the fourth answer fails 1.0", "C C W W C W C C", "E3, E3, E3, E3, E2, E2, E2, E2, " + b},
        {"0.3 passed", "W W ? W C C C", "E3, E3, E2, E2, E1, E1, E1, " + c},
        {"every line failed", "W W W W W W", "E3, E3, E2, E2, E1, E1, " + d},
        {"re-measure starts again at 1.0", "C C C M", "E3, E3, E3, " + a + ", answer pad, result hidden, E3"},
    };
    expect_transcripts(kSchoolScreeningTopDown, rows);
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
    const LineRow rows[] = {
        {1, "logMAR 0.52", "（小数視力 0.3）", 1260},
        {2, "logMAR 0.15", "（小数視力 0.7）", 540},
        {3, "logMAR 0.00", "（小数視力 1.0）", 378},
    };
    ASSERT_EQ(last_level(ChartLines::school), 3);
    expect_lines(ChartLines::school, rows);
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
        const GradeChances chances = grade_chances(kSchoolScreening, observer);
        EXPECT_NEAR(chances[0], pass[0] * pass[1] * pass[2], 1e-12);
        EXPECT_NEAR(chances[1], pass[0] * pass[1] * (1 - pass[2]), 1e-12);
        EXPECT_NEAR(chances[2], pass[0] * (1 - pass[1]), 1e-12);
        EXPECT_NEAR(chances[3], 1 - pass[0], 1e-12);
    }
}

TEST(GradeChances, TopDownMatchTheClosedFormOfItsRule) {
    for (const double threshold : {1.0, 0.5, 0.3, 0.15, 0.05, 0.0, -0.2}) {
        SCOPED_TRACE(threshold);
        const ModelObserver observer{threshold, kDefaultSpread, kDefaultLapse};
        std::array<double, 3> pass{};
        for (Level level = 1; level <= 3; ++level) {
            pass[static_cast<std::size_t>(level - 1)] =
                chance_to_pass(chance_correct(observer, line_logmar(ChartLines::school, level)));
        }
        const GradeChances chances = grade_chances(kSchoolScreeningTopDown, observer);
        EXPECT_NEAR(chances[0], pass[2], 1e-12);
        EXPECT_NEAR(chances[1], (1 - pass[2]) * pass[1], 1e-12);
        EXPECT_NEAR(chances[2], (1 - pass[2]) * (1 - pass[1]) * pass[0], 1e-12);
        EXPECT_NEAR(chances[3], (1 - pass[2]) * (1 - pass[1]) * (1 - pass[0]), 1e-12);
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
    EXPECT_EQ(only(end_distribution(kSchoolScreeningTopDown, always_right)), Grade::a);
    EXPECT_EQ(only(end_distribution(kSchoolScreeningTopDown, seen_to_0_7)), Grade::b);
}

// ---- Each direction once a line -----------------------------------------------------------------

TEST(LineOrder, EachOrderOfTheFourThatDoesNotRepeatTheLastDirection) {
    for (const Orientation zenkai : {kUp, kRight, kDown, kLeft}) {
        SCOPED_TRACE(zenkai);
        ClockedRandomSource random(static_cast<std::uint64_t>(zenkai) + 7, [] { return std::uint64_t{0}; });
        std::map<LineOrder, int> seen;
        constexpr int kDraws = 6000;
        for (int draw = 0; draw < kDraws; ++draw) {
            LineOrder order = draw_line_order(zenkai, random);
            EXPECT_NE(order[0], zenkai);
            ++seen[order];
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, (LineOrder{kUp, kRight, kDown, kLeft}));
        }
        // The 18 orders not starting with zenkai, each about 333 times (at least 250 but by a
        // chance far below one in a million).
        EXPECT_EQ(seen.size(), 18U);
        for (const auto& [order, count] : seen) {
            EXPECT_GT(count, 250);
        }
    }
}

// The presentation step's view of the stand-in for Form4: its level on the school's lines, and the
// place in the line told by the counters, as the measurement screen tells it.
class PresentingScreen final : public PresentationScreen {
public:
    PresentingScreen(const testing::PadScreen& pad, const StaircaseCounters& counters, const Chart& chart)
        : pad_(pad), counters_(counters), chart_(chart) {}

    Level level() const override { return pad_.current_level; }
    ChartLines lines() const override { return chart_.lines; }
    std::optional<int> place_in_line() const override {
        return each_direction_once_a_line(chart_) ? std::optional<int>(answers_at_line(counters_))
                                                  : std::nullopt;
    }
    CalibrationTexts calibration_texts() const override { return {"300", "61", "61"}; }
    std::string decimal_mark() const override { return "."; }
    void set_distance_text(const std::string&) override {}
    bool has_level_captions() const override { return false; }
    void set_level_caption(LevelCaption, const std::string&) override {}
    void show_level_caption(LevelCaption) override {}
    void hide_image(Orientation) override {}
    void set_image_height(Orientation, float) override {}
    void set_image_width(Orientation, float) override {}
    void set_image_left(Orientation, float) override {}
    void set_image_top(Orientation, float) override {}
    void show_image(Orientation) override {}
    void hide_flankers() override {}
    void show_flankers(const FlankerOrientations&, const OptotypeGeometry&) override {}
    void beep() override {}

private:
    const testing::PadScreen& pad_;
    const StaircaseCounters& counters_;
    const Chart& chart_;
};

TEST(LineOrder, SeededScreeningsShowEachDirectionOnceALine) {
    struct Row {
        const char* name;
        std::uint64_t seed;
        Chart chart;
        const char* script;
    };
    // Lines of three and of four presentations, passed and failed, in both orders of the lines.
    const Row rows[] = {
        {"up, graded A with a wrong answer at each line", 1, kSchoolScreening, "W C C C C W C C C C W C"},
        {"up, failing at the fourth answer", 2, kSchoolScreening, "C C C C C W W"},
        {"up, graded A twice", 3, kSchoolScreening, "C C C C C C C C C M C W C C C C C C C C"},
        {"down, every line failed at its fourth", 4, kSchoolScreeningTopDown, "C W C W C C W W W C C W"},
        {"down, 0.7 passed at its fourth", 5, kSchoolScreeningTopDown, "W W C W C C"},
        {"down, graded D then again", 6, kSchoolScreeningTopDown, "W W W W W W M C W C C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VirtualClock clock;
        StaircaseCounters counters;
        ClockedRandomSource random(row.seed, [] { return std::uint64_t{0}; });
        PresentationState state;
        // The lines as shown: a new one at the start, at re-measure and at each change of level.
        std::vector<std::vector<Orientation>> lines;
        bool line_starts = true;
        Level last_level = 0;
        MeasurementWindow window(counters, clock, ".", row.chart, [&](const testing::PadScreen& pad) {
            PresentingScreen screen(pad, counters, row.chart);
            EXPECT_TRUE(hyoji(screen, state, random));
            if (line_starts || pad.current_level != last_level) {
                lines.emplace_back();
            }
            line_starts = false;
            last_level = pad.current_level;
            lines.back().push_back(state.houkou);
            return state.houkou;
        });
        for (const char answer : std::string_view(row.script)) {
            line_starts = answer == 'M';
            play(window, clock, std::string(1, answer));
        }
        int full_lines = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            std::vector<Orientation> sorted = lines[i];
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a direction twice";
            full_lines += lines[i].size() == kOrientationCount ? 1 : 0;
            if (i > 0) {
                EXPECT_NE(lines[i].front(), lines[i - 1].back()) << "the same direction across the change";
            }
        }
        EXPECT_GT(full_lines, 0);
    }
}

}  // namespace
}  // namespace tivorel
