#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/staircase.h"
#include "tests/staircase_script.h"

namespace tivorel {

void PrintTo(const PresentAgain&, std::ostream* out) {
    *out << "present again";
}
void PrintTo(const RaiseLevel& raise, std::ostream* out) {
    *out << "raise to level " << raise.level;
}
void PrintTo(const EndTest& end, std::ostream* out) {
    *out << "end at level " << end.level
         << (end.ending == TestEnding::two_correct ? ", two correct" : ", two wrong");
}
void PrintTo(const StaircaseCounters& counters, std::ostream* out) {
    *out << "seikaisu " << counters.seikaisu << ", fuseikaisu " << counters.fuseikaisu;
}

namespace {

using testing::joined;
using testing::kBetweenGroups;
using testing::MeasurementWindow;
using testing::play;
using testing::repeated;
using testing::VirtualClock;

// ---- The two steps on their own ---------------------------------------------------------------

enum class Event { correct, wrong };
enum class Expected { present_again, raise_level, end_two_correct, end_two_wrong };

struct TransitionRow {
    const char* name;
    StaircaseCounters before;
    Event event;
    Level first_level;
    Level last_level;
    Expected step;
    StaircaseCounters after;
};

// Every row of the staircase, at every level it applies to.
constexpr TransitionRow kTransitions[] = {
    {"first correct answer", {0, 0}, Event::correct, 1, 11, Expected::present_again, {1, 0}},
    {"correct answer forgets a wrong one", {0, 1}, Event::correct, 1, 11, Expected::present_again, {1, 0}},
    {"second correct answer passes the level", {1, 0}, Event::correct, 1, 10, Expected::raise_level, {0, 0}},
    {"second correct answer at the last level ends best",
     {1, 0},
     Event::correct,
     11,
     11,
     Expected::end_two_correct,
     {2, 0}},
    {"first wrong answer", {0, 0}, Event::wrong, 1, 11, Expected::present_again, {0, 1}},
    {"wrong answer forgets a correct one", {1, 0}, Event::wrong, 1, 11, Expected::present_again, {0, 1}},
    {"second wrong answer at the first level ends",
     {0, 1},
     Event::wrong,
     1,
     1,
     Expected::end_two_wrong,
     {0, 2}},
    {"second wrong answer above the first level ends",
     {0, 1},
     Event::wrong,
     2,
     11,
     Expected::end_two_wrong,
     {0, 2}},
    {"pending correct tick after an end by two wrong",
     {0, 2},
     Event::correct,
     1,
     11,
     Expected::present_again,
     {1, 0}},
    {"pending wrong tick after the best result",
     {2, 0},
     Event::wrong,
     11,
     11,
     Expected::present_again,
     {0, 1}},
};

StaircaseStep expected_step(Expected expected, Level level) {
    switch (expected) {
        case Expected::present_again:
            return PresentAgain{};
        case Expected::raise_level:
            return RaiseLevel{static_cast<Level>(level + 1)};
        case Expected::end_two_correct:
            return EndTest{level, TestEnding::two_correct};
        case Expected::end_two_wrong:
            break;
    }
    return EndTest{level, TestEnding::two_wrong};
}

TEST(StaircaseSteps, FollowTheTransitionTableAtEveryLevel) {
    for (const auto& row : kTransitions) {
        for (Level level = row.first_level; level <= row.last_level; ++level) {
            SCOPED_TRACE(std::string(row.name) + " at level " + std::to_string(level));
            StaircaseCounters counters = row.before;
            const StaircaseStep step =
                row.event == Event::correct ? seikai(level, counters) : fuseikai(level, counters);
            EXPECT_EQ(step, expected_step(row.step, level));
            EXPECT_EQ(counters, row.after);
        }
    }
}

// ---- Scripted runs ---------------------------------------------------------------------------

struct ScriptRow {
    std::string name;
    std::string script;
    std::string transcript;
    Level level_after;
    StaircaseCounters counters_after;
    std::string mark = ".";
};

const std::string kUpToLevel11 =
    "E1, E1, E2, E2, E3, E3, E4, E4, E5, E5, E6, E6, E7, E7, E8, E8, E9, E9, E10, E10, E11";

std::vector<ScriptRow> scripted_tests() {
    return {
        {"unsure twice at level 1 ends below the chart",
         "? ?",
         "E1, E1, result logMAR 1.0超 / 小数視力 0.1未満, kekka",
         1,
         {0, 2}},
        {"two wrong at level 2 report level 1",
         "C C W W",
         "E1, E1, E2, E2, result logMAR 1.0 / （小数視力 0.10）, kekka",
         2,
         {0, 2}},
        {"the result follows the decimal mark",
         "C C W W",
         "E1, E1, E2, E2, result logMAR 1,0 / （小数視力 0,10）, kekka",
         2,
         {0, 2},
         ","},
        {"twenty-two correct answers pass every level",
         repeated("C", 22),
         kUpToLevel11 + ", E11, result logMAR 0.0以下 / 小数視力 1.0以上, kekka",
         11,
         {2, 0}},
        {"two wrong at level 11 report level 10",
         repeated("C", 20) + " W W",
         kUpToLevel11 + ", E11, result logMAR 0.1 / （小数視力 0.79）, kekka",
         11,
         {0, 2}},
        {"alternating answers never end and never move",
         "C W C W C W C W",
         "E1, E1, E1, E1, E1, E1, E1, E1, E1",
         1,
         {0, 1}},
        {"a wrong answer between resets the correct count", "C W C", "E1, E1, E1, E1", 1, {1, 0}},
        {"an earlier wrong answer is forgotten", "W C C", "E1, E1, E1, E2", 2, {0, 0}},
        {"correct then wrong within one delay raise, then count at the new level",
         "C CW",
         "E1, E1, E2, E2",
         2,
         {0, 1}},
        {"wrong then correct within one delay run in that order", "C WC", "E1, E1, E1, E1", 1, {1, 0}},
        {"two correct within one delay count once", "CC C", "E1, E1, E2", 2, {0, 0}},
        {"wrong and unsure within one delay count once",
         "W? W",
         "E1, E1, result logMAR 1.0超 / 小数視力 0.1未満, kekka",
         1,
         {0, 2}},
        {"a pending correct tick shows an E beside the result",
         "W WC",
         "E1, E1, result logMAR 1.0超 / 小数視力 0.1未満, kekka, E1",
         1,
         {1, 0}},
        {"a pending wrong tick after the best result",
         repeated("C", 21) + " CW",
         kUpToLevel11 + ", E11, result logMAR 0.0以下 / 小数視力 1.0以上, kekka, E11",
         11,
         {0, 1}},
        {"re-measure starts again at level 1",
         "C C W W M",
         "E1, E1, E2, E2, result logMAR 1.0 / （小数視力 0.10）, kekka, answer pad, result hidden, E1",
         1,
         {0, 0}},
        {"re-measure after a pending tick",
         "W WC M",
         "E1, E1, result logMAR 1.0超 / 小数視力 0.1未満, kekka, E1, answer pad, result hidden, E1",
         1,
         {0, 0}},
    };
}

TEST(MeasurementStaircase, ScriptedAnswersGiveTheirTranscripts) {
    for (const auto& row : scripted_tests()) {
        SCOPED_TRACE(row.name + ": " + row.script);
        VirtualClock clock;
        StaircaseCounters counters;
        MeasurementWindow window(counters, clock, row.mark);
        play(window, clock, row.script);
        EXPECT_EQ(joined(window.screen.transcript), row.transcript);
        EXPECT_EQ(window.screen.current_level, row.level_after);
        EXPECT_EQ(counters, row.counters_after);
    }
}

TEST(MeasurementStaircase, DirectionIsCorrectExactlyWhenItsImageIsVisible) {
    struct ButtonRow {
        AnswerButton button;
        std::optional<Orientation> tests;
    };
    constexpr ButtonRow kPad[] = {
        {AnswerButton::up, kUp},     {AnswerButton::right, kRight},        {AnswerButton::down, kDown},
        {AnswerButton::left, kLeft}, {AnswerButton::unsure, std::nullopt},
    };
    for (Orientation shown = kUp; shown <= kLeft; ++shown) {
        for (const auto& row : kPad) {
            SCOPED_TRACE("E opening " + std::to_string(shown) + ", button for " +
                         (row.tests ? std::to_string(*row.tests) : std::string("？")));
            VirtualClock clock;
            StaircaseCounters counters;
            MeasurementWindow window(counters, clock);
            window.screen.visible = shown;
            window.staircase.press(row.button);
            const bool correct = row.tests == shown;
            EXPECT_EQ(window.timer1.armed(), correct);
            EXPECT_EQ(window.timer2.armed(), !correct);
        }
    }
}

TEST(MeasurementStaircase, AnswerTakesEffectOneDelayAfterThePress) {
    VirtualClock clock;
    StaircaseCounters counters;
    MeasurementWindow window(counters, clock);
    window.staircase.press(window.button_for('C'));
    clock.run_until(kAnswerDelayMs - 1);
    EXPECT_EQ(counters, (StaircaseCounters{0, 0}));
    clock.run_until(kAnswerDelayMs);
    EXPECT_EQ(counters, (StaircaseCounters{1, 0}));
    EXPECT_FALSE(window.timer1.armed());
}

TEST(MeasurementStaircase, SecondPressOfTheSameKindDoesNotPostponeTheFirst) {
    VirtualClock clock;
    StaircaseCounters counters;
    MeasurementWindow window(counters, clock);
    window.staircase.press(window.button_for('W'));
    clock.run_until(60);
    window.staircase.press(window.button_for('?'));
    clock.run_until(kAnswerDelayMs);
    EXPECT_EQ(counters, (StaircaseCounters{0, 1}));
    EXPECT_EQ(joined(window.screen.transcript), "E1, E1");
    clock.run_until(1000);
    EXPECT_EQ(counters, (StaircaseCounters{0, 1}));
}

TEST(MeasurementStaircase, PressesBeforeTheTickAreJudgedAgainstTheSameE) {
    VirtualClock clock;
    StaircaseCounters counters;
    MeasurementWindow window(counters, clock);
    const AnswerButton first_e = window.button_for('C');
    window.staircase.press(first_e);
    clock.run_until(50);
    window.staircase.press(first_e);
    EXPECT_FALSE(window.timer2.armed());
    clock.run_until(kBetweenGroups);
    // A new E came with the tick; the same button now points elsewhere.
    window.staircase.press(first_e);
    EXPECT_TRUE(window.timer2.armed());
}

TEST(MeasurementStaircase, OpeningAgainStartsAFreshTestAndLosesAPendingAnswer) {
    VirtualClock clock;
    StaircaseCounters counters;  // lives for the whole run
    {
        MeasurementWindow first(counters, clock);
        play(first, clock, "C C W");
        first.staircase.press(first.button_for('C'));
        clock.run_for(kAnswerDelayMs / 2);
    }  // closed within the delay: its timers go with it
    EXPECT_EQ(counters, (StaircaseCounters{0, 1}));
    MeasurementWindow second(counters, clock);
    clock.run_for(1000);
    EXPECT_EQ(counters, (StaircaseCounters{0, 0}));
    EXPECT_EQ(second.screen.current_level, kFirstLevel);
    EXPECT_EQ(joined(second.screen.transcript), "E1");
}

}  // namespace
}  // namespace tivorel
