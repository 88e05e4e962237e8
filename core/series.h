#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace tivorel {

// The timed series' fields of Form2; they live for the whole run, so the window's lasting state
// owns them and the series works on them by reference.
struct SeriesFields {
    std::int16_t teijikaisu = 0;  // planned number of presentations
    std::int16_t kankaku = 0;     // seconds between two presentations
    std::int16_t kaisu = 0;       // presentations made in the current series
};

enum class SeriesField {
    count,     // Text2
    interval,  // Text3
};

enum class FieldProblem {
    empty,
    not_a_number,         // not plain decimal notation with the locale's mark
    outside_16_bits,      // rounds outside -32768..32767
    interval_not_usable,  // a whole number, but not a number of seconds the timer can take
};

// Reads decimal notation with the locale's mark and rounds to the nearest integer, a half going to
// the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
Outcome<std::int16_t, FieldProblem> round_to_int16(std::string_view text, std::string_view decimal_mark);

inline constexpr std::int16_t kMillisecondsPerSecond = 1000;
// The period is formed in 16 bits, which bounds the interval.
inline constexpr std::int16_t kShortestInterval = 1;
inline constexpr std::int16_t kLongestInterval =
    std::numeric_limits<std::int16_t>::max() / kMillisecondsPerSecond;

// The timer period for an interval of kankaku seconds: 1000 x kankaku, at most 32000 ms.
Outcome<std::int32_t, FieldProblem> series_period_ms(std::int16_t kankaku);

// What the series does to Form2 beyond its fields.
class SeriesScreen {
public:
    virtual ~SeriesScreen() = default;

    virtual std::string decimal_mark() const = 0;
    // Label8, Text2, Label12 and Text3 shown, in this order.
    virtual void show_series_inputs() = 0;
    // Command9 (START) shown, then Command10 (STOP).
    virtual void show_start_stop() = 0;
    // Timer1 switched on with this period; when it is on already, its count starts afresh, so the
    // next tick comes one full period from now.
    virtual void start_timer(std::int32_t period_ms) = 0;
    virtual void stop_timer() = 0;
    virtual void present() = 0;  // hyoji
    // A field whose text cannot be used is marked with the reason until its text can be used again.
    // The series reports every change of a field's text, so the screen needs no rule of its own.
    virtual void mark_field(SeriesField field, FieldProblem problem) = 0;
    virtual void unmark_field(SeriesField field) = 0;
};

// Form2's handlers of the timed series. The window forwards its events here and implements the
// screen and the timer; it holds no rule of its own.
class TimedSeries {
public:
    TimedSeries(SeriesFields& fields, SeriesScreen& screen);

    void load();                                   // the series' share of the window's Load
    void reveal();                                 // Command8 "連続ランダム提示"
    void count_changed(std::string_view text);     // Text2
    void interval_changed(std::string_view text);  // Text3
    void start(std::string_view interval_text);    // Command9 START, with the text of Text3
    void stop();                                   // Command10 STOP
    void tick();                                   // Timer1

private:
    // Takes the interval from the text where it converts, marks or unmarks Text3, and gives the
    // period when the interval is usable.
    Outcome<std::int32_t, FieldProblem> read_interval(std::string_view text);

    SeriesFields& fields_;
    SeriesScreen& screen_;
};

}  // namespace tivorel
