#include "core/series.h"

#include <cmath>
#include <optional>

#include "core/decimal_number.h"

namespace tivorel {
namespace {

double round_half_to_even(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

template <typename T>
void report(SeriesScreen& screen, SeriesField field, const Outcome<T, FieldProblem>& outcome) {
    if (outcome) {
        screen.unmark_field(field);
    } else {
        screen.mark_field(field, outcome.error());
    }
}

}  // namespace

Outcome<std::int16_t, FieldProblem> round_to_int16(std::string_view text, std::string_view decimal_mark) {
    // The text goes through a double first, so digits beyond its precision do not count.
    const std::optional<double> number = parse_decimal(text, decimal_mark);
    if (!number) {
        return text.empty() ? FieldProblem::empty : FieldProblem::not_a_number;
    }
    const double rounded = round_half_to_even(*number);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return FieldProblem::outside_16_bits;
    }
    return static_cast<std::int16_t>(rounded);
}

Outcome<std::int32_t, FieldProblem> series_period_ms(std::int16_t kankaku) {
    // Checked before multiplying, so the 16-bit product never overflows. A period of 0 or less
    // would make no series either.
    if (kankaku < kShortestInterval || kankaku > kLongestInterval) {
        return FieldProblem::interval_not_usable;
    }
    const auto product = static_cast<std::int16_t>(kMillisecondsPerSecond * kankaku);
    return std::int32_t{product};
}

TimedSeries::TimedSeries(SeriesFields& fields, SeriesScreen& screen) : fields_(fields), screen_(screen) {}

void TimedSeries::load() {
    fields_.kaisu = 0;
}

void TimedSeries::reveal() {
    screen_.show_series_inputs();
}

void TimedSeries::count_changed(std::string_view text) {
    const auto count = round_to_int16(text, screen_.decimal_mark());
    if (count) {
        fields_.teijikaisu = *count;
    }
    report(screen_, SeriesField::count, count);
}

void TimedSeries::interval_changed(std::string_view text) {
    read_interval(text);
    // START and STOP appear at any change of Text3, usable or not: START then refuses to run and
    // the field stays marked, which tells the examiner more than buttons that stay away.
    screen_.show_start_stop();
}

void TimedSeries::start(std::string_view interval_text) {
    const auto period = read_interval(interval_text);
    if (!period) {
        // Nothing else changes: a running series goes on with its count and its ticks.
        return;
    }
    fields_.kaisu = 0;
    screen_.start_timer(*period);
}

void TimedSeries::stop() {
    screen_.stop_timer();
}

void TimedSeries::tick() {
    if (fields_.kaisu < fields_.teijikaisu) {
        screen_.present();
        // Below teijikaisu before the step, so the count stays within 16 bits.
        fields_.kaisu = static_cast<std::int16_t>(fields_.kaisu + 1);
    } else {
        screen_.stop_timer();
    }
}

Outcome<std::int32_t, FieldProblem> TimedSeries::read_interval(std::string_view text) {
    const auto interval = round_to_int16(text, screen_.decimal_mark());
    if (!interval) {
        report(screen_, SeriesField::interval, interval);
        return interval.error();
    }
    fields_.kankaku = *interval;
    const auto period = series_period_ms(*interval);
    report(screen_, SeriesField::interval, period);
    return period;
}

}  // namespace tivorel
