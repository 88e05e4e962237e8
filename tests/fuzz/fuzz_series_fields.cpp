// The two texts of the timed series on the manual screen: the count (Text2) and the interval (Text3).
#include <cmath>
#include <limits>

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

void check_interval(std::string_view text, std::string_view mark) {
    const auto period = series_period_from_text(text, mark);
    const auto interval = round_to_int16(text, mark);
    if (period) {
        require(interval && *period == 1000 * *interval, "the period is the interval in milliseconds");
        require(*period >= 1000 && *period <= 32000, "the period is one the timer takes");
    } else if (interval) {
        require(period.error() == FieldProblem::interval_not_usable &&
                    (*interval < kShortestInterval || *interval > kLongestInterval),
                "a whole number is refused as an interval only outside 1..32 s");
    } else {
        require(period.error() == interval.error(),
                "an interval that is no number says why, as the count does");
    }
}

}  // namespace
}  // namespace tivorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tivorel;
    using namespace tivorel::fuzz;
    const TypedText typed = typed_text(data, size);
    check_count(typed.text, typed.decimal_mark);
    check_interval(typed.text, typed.decimal_mark);
    if (const auto wide = full_width(typed.text)) {
        require(same_outcome(round_to_int16(*wide, typed.decimal_mark),
                             round_to_int16(typed.text, typed.decimal_mark)),
                "a full-width count reads as its ASCII form");
        require(same_outcome(series_period_from_text(*wide, typed.decimal_mark),
                             series_period_from_text(typed.text, typed.decimal_mark)),
                "a full-width interval reads as its ASCII form");
    }
    return 0;
}
