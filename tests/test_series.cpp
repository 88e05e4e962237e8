#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/series.h"
#include "tests/virtual_clock.h"

namespace tivorel {

void PrintTo(FieldProblem problem, std::ostream* out) {
    constexpr const char* kNames[] = {"empty", "not a number", "outside 16 bits", "interval not usable"};
    *out << kNames[static_cast<int>(problem)];
}

namespace {

using testing::VirtualClock;
using testing::VirtualTimer;

// ---- Conversions -----------------------------------------------------------------------------

struct RoundingRow {
    const char* text;
    const char* mark;
    std::optional<std::int16_t> value;
    FieldProblem problem = FieldProblem::not_a_number;  // when there is no value
};

constexpr RoundingRow kRounding[] = {
    {"7", ".", 7},
    {"+7", ".", 7},
    {" 12 ", ".", 12},
    {"2.5", ".", 2},
    {"3.5", ".", 4},
    {"0.5", ".", 0},
    {"1.5", ".", 2},
    {"-0.5", ".", 0},
    {"-2.5", ".", -2},
    {"-3.5", ".", -4},
    {"2.4999", ".", 2},
    {"2.5001", ".", 3},
    {"2,5", ",", 2},
    {"3,5", ",", 4},
    {"３．５", ".", 4},
    {"－２．５", ".", -2},
    {"32767", ".", 32767},
    {"32767.4", ".", 32767},
    {"-32768", ".", -32768},
    {"-32768.5", ".", -32768},
    {"32767.5", ".", std::nullopt, FieldProblem::outside_16_bits},
    {"-32768.6", ".", std::nullopt, FieldProblem::outside_16_bits},
    {"32768", ".", std::nullopt, FieldProblem::outside_16_bits},
    {"40000", ".", std::nullopt, FieldProblem::outside_16_bits},
    {"99999999999999999999999", ".", std::nullopt, FieldProblem::outside_16_bits},
    {"", ".", std::nullopt, FieldProblem::empty},
    {"abc", ".", std::nullopt, FieldProblem::not_a_number},
    {"1e3", ".", std::nullopt, FieldProblem::not_a_number},
    {"1,000", ".", std::nullopt, FieldProblem::not_a_number},
    {"2.5", ",", std::nullopt, FieldProblem::not_a_number},
    {"-", ".", std::nullopt, FieldProblem::not_a_number},
};

TEST(RoundingConversion, RoundsHalvesToEvenWithinSixteenBits) {
    for (const auto& row : kRounding) {
        SCOPED_TRACE(std::string("\"") + row.text + "\" with mark " + row.mark);
        const auto converted = round_to_int16(row.text, row.mark);
        ASSERT_EQ(converted.has_value(), row.value.has_value());
        if (row.value) {
            EXPECT_EQ(converted.value(), *row.value);
        } else {
            EXPECT_EQ(converted.error(), row.problem);
        }
    }
}

TEST(SeriesPeriod, IsAThousandTimesTheIntervalForOneToThirtyTwoSeconds) {
    struct Row {
        std::int16_t kankaku;
        std::optional<std::int32_t> period;
    };
    constexpr Row kRows[] = {
        {1, 1000},
        {2, 2000},
        {32, 32000},
        {0, std::nullopt},
        {-1, std::nullopt},
        {-32, std::nullopt},
        {33, std::nullopt},
        {-32768, std::nullopt},
        {32767, std::nullopt},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.kankaku);
        const auto period = series_period_ms(row.kankaku);
        ASSERT_EQ(period.has_value(), row.period.has_value());
        if (row.period) {
            EXPECT_EQ(period.value(), *row.period);
        } else {
            EXPECT_EQ(period.error(), FieldProblem::interval_not_usable);
        }
    }
}

// ---- Form2 stand-in --------------------------------------------------------------------------

// What one opening of Form2 creates: its text fields, Timer1 and what it shows. The fields of the
// series outlive it.
class SeriesWindow final : public SeriesScreen {
public:
    SeriesWindow(SeriesFields& fields, VirtualClock& clock, std::string mark = ".")
        : mark_(std::move(mark)),
          clock_(clock),
          timer1_(clock, [this] { series_.tick(); }),
          series_(fields, *this) {
        series_.load();
    }

    void type_count(const std::string& text) {
        text2_ = text;
        series_.count_changed(text2_);
    }
    void type_interval(const std::string& text) {
        text3_ = text;
        series_.interval_changed(text3_);
    }
    void press_start() { series_.start(text3_); }
    void press_stop() { series_.stop(); }
    void press_reveal() { series_.reveal(); }

    bool timer_running() const { return timer1_.active(); }
    std::int32_t timer_period() const { return timer1_.period(); }

    std::vector<std::int64_t> presentations;  // when each one came
    std::vector<std::int64_t> switch_offs;    // when the running timer was switched off
    std::vector<std::string> shown;           // controls, in the order they were shown
    std::map<SeriesField, FieldProblem> marks;

    std::string decimal_mark() const override { return mark_; }
    void show_series_inputs() override { shown.insert(shown.end(), {"Label8", "Text2", "Label12", "Text3"}); }
    void show_start_stop() override { shown.insert(shown.end(), {"Command9", "Command10"}); }
    void start_timer(std::int32_t period_ms) override { timer1_.start(period_ms); }
    void stop_timer() override {
        if (timer1_.active()) {
            switch_offs.push_back(clock_.now());
        }
        timer1_.stop();
    }
    void present() override { presentations.push_back(clock_.now()); }
    void mark_field(SeriesField field, FieldProblem problem) override { marks[field] = problem; }
    void unmark_field(SeriesField field) override { marks.erase(field); }

private:
    std::string mark_;
    std::string text2_;
    std::string text3_;
    VirtualClock& clock_;
    VirtualTimer timer1_;
    TimedSeries series_;
};

enum class Act { count, interval, start, stop };

struct Action {
    std::int64_t at_ms;
    Act act;
    const char* text = "";
};

struct CourseRow {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::int64_t> presentations;
    std::vector<std::int64_t> switch_offs;
    const char* mark = ".";
};

// Long enough for every course below to finish after its last action.
constexpr std::int64_t kCourseLength = 100000;

void play(SeriesWindow& window, VirtualClock& clock, const std::vector<Action>& actions) {
    for (const auto& action : actions) {
        clock.run_until(action.at_ms);
        switch (action.act) {
            case Act::count:
                window.type_count(action.text);
                break;
            case Act::interval:
                window.type_interval(action.text);
                break;
            case Act::start:
                window.press_start();
                break;
            case Act::stop:
                window.press_stop();
                break;
        }
    }
    clock.run_for(kCourseLength);
}

std::vector<CourseRow> courses() {
    return {
        {"count 3 interval 2",
         {{0, Act::count, "3"}, {0, Act::interval, "2"}, {0, Act::start}},
         {2000, 4000, 6000},
         {8000}},
        {"count 1 interval 1",
         {{0, Act::count, "1"}, {0, Act::interval, "1"}, {0, Act::start}},
         {1000},
         {2000}},
        {"count 0 presents nothing",
         {{0, Act::count, "0"}, {0, Act::interval, "2"}, {0, Act::start}},
         {},
         {2000}},
        {"no count typed presents nothing", {{0, Act::interval, "2"}, {0, Act::start}}, {}, {2000}},
        {"negative count presents nothing",
         {{0, Act::count, "-3"}, {0, Act::interval, "1"}, {0, Act::start}},
         {},
         {1000}},
        {"halves go to the even neighbour",
         {{0, Act::count, "2.5"}, {0, Act::interval, "3.5"}, {0, Act::start}},
         {4000, 8000},
         {12000}},
        {"longest interval",
         {{0, Act::count, "1"}, {0, Act::interval, "32"}, {0, Act::start}},
         {32000},
         {64000}},
        {"comma as decimal mark",
         {{0, Act::count, "2,5"}, {0, Act::interval, "1,4"}, {0, Act::start}},
         {1000, 2000},
         {3000},
         ","},
        {"full-width digits",
         {{0, Act::count, "３"}, {0, Act::interval, "１"}, {0, Act::start}},
         {1000, 2000, 3000},
         {4000}},
        {"START while running starts afresh one full period later",
         {{0, Act::count, "3"}, {0, Act::interval, "2"}, {0, Act::start}, {3000, Act::start}},
         {2000, 5000, 7000, 9000},
         {11000}},
        {"a new interval waits for the next START",
         {{0, Act::count, "3"}, {0, Act::interval, "2"}, {0, Act::start}, {1000, Act::interval, "1"}},
         {2000, 4000, 6000},
         {8000}},
        {"the next START takes the new interval",
         {{0, Act::count, "2"},
          {0, Act::interval, "2"},
          {0, Act::start},
          {1000, Act::interval, "1"},
          {2500, Act::start}},
         {2000, 3500, 4500},
         {5500}},
        {"a higher count lengthens a running series",
         {{0, Act::count, "2"}, {0, Act::interval, "1"}, {0, Act::start}, {1500, Act::count, "4"}},
         {1000, 2000, 3000, 4000},
         {5000}},
        {"a count lowered to what was made ends at the next tick",
         {{0, Act::count, "5"}, {0, Act::interval, "1"}, {0, Act::start}, {2500, Act::count, "2"}},
         {1000, 2000},
         {3000}},
        {"a count lowered below what was made ends at the next tick",
         {{0, Act::count, "5"}, {0, Act::interval, "1"}, {0, Act::start}, {2500, Act::count, "1"}},
         {1000, 2000},
         {3000}},
        {"an unusable count keeps the last one",
         {{0, Act::count, "3"},
          {0, Act::interval, "1"},
          {0, Act::start},
          {1500, Act::count, ""},
          {1600, Act::count, "abc"},
          {1700, Act::count, "40000"}},
         {1000, 2000, 3000},
         {4000}},
        {"STOP then START runs a full new series",
         {{0, Act::count, "3"},
          {0, Act::interval, "1"},
          {0, Act::start},
          {1500, Act::stop},
          {5000, Act::start}},
         {1000, 6000, 7000, 8000},
         {1500, 9000}},
        {"STOP with no series running changes nothing",
         {{0, Act::count, "3"}, {0, Act::interval, "1"}, {0, Act::stop}},
         {},
         {}},
        {"a refused START leaves a running series as it was",
         {{0, Act::count, "3"},
          {0, Act::interval, "1"},
          {0, Act::start},
          {1500, Act::interval, "33"},
          {1500, Act::start}},
         {1000, 2000, 3000},
         {4000}},
    };
}

TEST(TimedSeries, CoursesInVirtualTime) {
    for (const auto& row : courses()) {
        SCOPED_TRACE(row.name);
        VirtualClock clock;
        SeriesFields fields;
        SeriesWindow window(fields, clock, row.mark);
        play(window, clock, row.actions);
        EXPECT_EQ(window.presentations, row.presentations);
        EXPECT_EQ(window.switch_offs, row.switch_offs);
        EXPECT_FALSE(window.timer_running());
    }
}

TEST(TimedSeries, LongestIntervalGivesThirtyTwoSecondPeriod) {
    VirtualClock clock;
    SeriesFields fields;
    SeriesWindow window(fields, clock);
    window.type_interval("32");
    window.press_start();
    EXPECT_TRUE(window.timer_running());
    EXPECT_EQ(window.timer_period(), 32000);
}

struct RefusedIntervalRow {
    const char* text;
    FieldProblem problem;
    std::int16_t kankaku_after;  // taken from the text where it converts, else the one before (5)
};

constexpr RefusedIntervalRow kRefusedIntervals[] = {
    {"0", FieldProblem::interval_not_usable, 0},
    {"0.4", FieldProblem::interval_not_usable, 0},
    {"-1", FieldProblem::interval_not_usable, -1},
    {"33", FieldProblem::interval_not_usable, 33},
    {"32.6", FieldProblem::interval_not_usable, 33},
    {"32767", FieldProblem::interval_not_usable, 32767},
    {"-32768", FieldProblem::interval_not_usable, -32768},
    {"40000", FieldProblem::outside_16_bits, 5},
    {"abc", FieldProblem::not_a_number, 5},
    {"", FieldProblem::empty, 5},
};

TEST(TimedSeries, StartRefusesAnUnusableIntervalAndMarksItsField) {
    for (const auto& row : kRefusedIntervals) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        VirtualClock clock;
        SeriesFields fields{.teijikaisu = 3, .kankaku = 5, .kaisu = 0};
        SeriesWindow window(fields, clock);
        fields.kaisu = 2;  // as if a stopped series had made two
        window.type_interval(row.text);
        window.press_start();
        EXPECT_FALSE(window.timer_running());
        EXPECT_EQ(fields.kaisu, 2);
        EXPECT_EQ(fields.kankaku, row.kankaku_after);
        ASSERT_TRUE(window.marks.contains(SeriesField::interval));
        EXPECT_EQ(window.marks.at(SeriesField::interval), row.problem);
        clock.run_for(kCourseLength);
        EXPECT_TRUE(window.presentations.empty());
    }
}

TEST(TimedSeries, StartWhileRunningWithAnUnusableIntervalKeepsTheSeries) {
    for (const auto& row : kRefusedIntervals) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        VirtualClock clock;
        SeriesFields fields;
        SeriesWindow window(fields, clock);
        play(window, clock, {{0, Act::count, "3"}, {0, Act::interval, "1"}, {0, Act::start}});
        window.presentations.clear();
        window.switch_offs.clear();
        const std::int64_t t = clock.now();
        play(window, clock, {{t, Act::start}, {t + 500, Act::interval, row.text}, {t + 500, Act::start}});
        EXPECT_EQ(window.presentations, (std::vector<std::int64_t>{t + 1000, t + 2000, t + 3000}));
        EXPECT_EQ(window.switch_offs, (std::vector<std::int64_t>{t + 4000}));
    }
}

TEST(TimedSeries, FieldMarksFollowTheUsabilityOfTheirText) {
    VirtualClock clock;
    SeriesFields fields;
    SeriesWindow window(fields, clock);
    window.type_count("4");
    window.type_count("4x");
    EXPECT_EQ(window.marks.at(SeriesField::count), FieldProblem::not_a_number);
    EXPECT_EQ(fields.teijikaisu, 4);
    window.type_count("4");
    EXPECT_FALSE(window.marks.contains(SeriesField::count));

    window.type_interval("3");
    window.type_interval("33");
    EXPECT_EQ(window.marks.at(SeriesField::interval), FieldProblem::interval_not_usable);
    window.type_interval("3");
    EXPECT_FALSE(window.marks.contains(SeriesField::interval));
    EXPECT_FALSE(window.marks.contains(SeriesField::count));
}

TEST(TimedSeries, RevealShowsTheInputsAndStartStopComeWithTheFirstChangeOfTheInterval) {
    VirtualClock clock;
    SeriesFields fields;
    SeriesWindow window(fields, clock);
    window.press_reveal();
    EXPECT_EQ(window.shown, (std::vector<std::string>{"Label8", "Text2", "Label12", "Text3"}));
    window.shown.clear();
    window.type_count("3");
    EXPECT_TRUE(window.shown.empty());
    // Shown even for a text that cannot be used: START then refuses and the field is marked.
    window.type_interval("abc");
    EXPECT_EQ(window.shown, (std::vector<std::string>{"Command9", "Command10"}));
    EXPECT_FALSE(window.timer_running());
}

TEST(TimedSeries, CountAndIntervalOutliveTheWindowButTheMadeCountDoesNot) {
    VirtualClock clock;
    SeriesFields fields;  // lives for the whole run
    {
        SeriesWindow first(fields, clock);
        play(first, clock,
             {{0, Act::count, "2"}, {0, Act::interval, "3"}, {0, Act::start}, {3500, Act::stop}});
        EXPECT_EQ(fields.kaisu, 1);
    }
    EXPECT_EQ(fields.teijikaisu, 2);
    EXPECT_EQ(fields.kankaku, 3);
    const std::int64_t opened = clock.now();
    SeriesWindow second(fields, clock);
    EXPECT_EQ(fields.kaisu, 0);
    // Text2 is left empty: the count typed in the earlier opening still counts.
    play(second, clock, {{opened, Act::interval, "1"}, {opened, Act::start}});
    EXPECT_EQ(second.presentations, (std::vector<std::int64_t>{opened + 1000, opened + 2000}));
}

}  // namespace
}  // namespace tivorel
