// The two texts of the timed series on the manual screen: the count (Text2) and the interval (Text3).
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "core/decimal_number.h"
#include "core/series.h"
#include "tests/fuzz/fuzz_input.h"

namespace tivorel::fuzz {
namespace {

template <typename T>
bool same_outcome(const Outcome<T, FieldProblem>& a, const Outcome<T, FieldProblem>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return a ? *a == *b : a.error() == b.error();
}

void check_count(std::string_view text, std::string_view mark) {
    const auto count = round_to_int16(text, mark);
    const std::optional<double> number = parse_decimal(text, mark);
    if (count) {
        require(number.has_value(), "an accepted count is a number");
        const double off = std::abs(*count - *number);
        require(off < 0.5 || (off == 0.5 && *count % 2 == 0),
                "a count is its number rounded, a half to even");
        return;
    }
    switch (count.error()) {
        case FieldProblem::empty:
            require(text.empty(), "only an empty text is refused as empty");
            break;
        case FieldProblem::not_a_number:
            require(!text.empty() && !number, "a text refused as no number does not read as one");
            break;
        case FieldProblem::outside_16_bits:
            require(number && std::abs(*number) > std::numeric_limits<std::int16_t>::max(),
                    "a number refused as outside 16 bits is beyond them");
            break;
        case FieldProblem::interval_not_usable:
            require(false, "a count is never refused as an interval");
            break;
    }
}

// Form2 as the series sees it: what was marked last, and the timer.
class RecordingScreen final : public SeriesScreen {
public:
    explicit RecordingScreen(std::string_view mark) : mark_(mark) {}
    std::string decimal_mark() const override { return std::string(mark_); }
    void show_series_inputs() override {}
    void show_start_stop() override {}
    void start_timer(std::int32_t period) override { period_ms = period; }
    void stop_timer() override { period_ms.reset(); }
    void present() override {}
    void mark_field(SeriesField field, FieldProblem problem) override { marks[field] = problem; }
    void unmark_field(SeriesField field) override { marks.erase(field); }

    std::map<SeriesField, FieldProblem> marks;
    std::optional<std::int32_t> period_ms;

private:
    std::string_view mark_;
};

// The series' handlers with the text typed into Text2, then into Text3, then START.
void check_series(std::string_view text, std::string_view mark) {
    SeriesFields fields{.teijikaisu = 3, .kankaku = 5, .kaisu = 0};
    RecordingScreen screen(mark);
    TimedSeries series(fields, screen);
    const auto number = round_to_int16(text, mark);

    series.count_changed(text);
    if (number) {
        require(fields.teijikaisu == *number && !screen.marks.contains(SeriesField::count),
                "an accepted count is taken and its field is not marked");
    } else {
        require(fields.teijikaisu == 3, "a refused count keeps the last usable one");
        require(
            screen.marks.contains(SeriesField::count) && screen.marks[SeriesField::count] == number.error(),
            "a refused count marks its field with its problem");
    }

    series.interval_changed(text);
    const bool usable = number && *number >= kShortestInterval && *number <= kLongestInterval;
    require(fields.kankaku == (number ? *number : 5),
            "an interval that is a number is taken, any other is not");
    if (usable) {
        require(!screen.marks.contains(SeriesField::interval), "a usable interval is not marked");
    } else {
        require(screen.marks.contains(SeriesField::interval), "an unusable interval marks its field");
        require(screen.marks[SeriesField::interval] ==
                    (number ? FieldProblem::interval_not_usable : number.error()),
                "an unusable interval names its problem");
    }

    series.start(text);
    if (usable) {
        require(screen.period_ms == 1000 * *number, "START runs the timer at the interval in milliseconds");
        require(*screen.period_ms >= 1000 && *screen.period_ms <= 32000, "the period is one the timer takes");
    } else {
        require(!screen.period_ms, "START with an unusable interval starts nothing");
    }
}

}  // namespace
}  // namespace tivorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tivorel;
    using namespace tivorel::fuzz;
    const TypedText typed = typed_text(data, size);
    check_count(typed.text, typed.decimal_mark);
    check_series(typed.text, typed.decimal_mark);
    if (const auto wide = full_width(typed.text)) {
        require(same_outcome(round_to_int16(*wide, typed.decimal_mark),
                             round_to_int16(typed.text, typed.decimal_mark)),
                "a full-width count reads as its ASCII form");
    }
    return 0;
}
