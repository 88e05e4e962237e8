#include "core/staircase.h"

#include "core/chart.h"

namespace tivorel {
namespace {

// Two answers of one kind in a row settle the level.
constexpr std::int16_t kAnswersToSettle = 2;

// Counts one answer of a kind and forgets the run of the other kind; gives the new count.
std::int16_t count_answer(std::int16_t& counted, std::int16_t& other) {
    // The counters never pass 2, so the sum stays far from the 16-bit limit.
    counted = static_cast<std::int16_t>(counted + 1);
    other = 0;
    return counted;
}

template <typename... Actions>
struct Overloaded : Actions... {
    using Actions::operator()...;
};
// clang 14 does not deduce an aggregate's arguments by itself.
template <typename... Actions>
Overloaded(Actions...) -> Overloaded<Actions...>;

}  // namespace

StaircaseStep seikai(Level level, StaircaseCounters& counters, Level last) {
    if (count_answer(counters.seikaisu, counters.fuseikaisu) != kAnswersToSettle) {
        return PresentAgain{};
    }
    if (level == last) {
        return EndTest{level, TestEnding::two_correct};
    }
    // Resetting before the presentation instead of after it changes nothing: hyoji reads no counter.
    counters = StaircaseCounters{};
    return RaiseLevel{static_cast<Level>(level + 1)};
}

StaircaseStep fuseikai(Level level, StaircaseCounters& counters) {
    if (count_answer(counters.fuseikaisu, counters.seikaisu) != kAnswersToSettle) {
        return PresentAgain{};
    }
    return EndTest{level, TestEnding::two_wrong};
}

std::optional<Orientation> tested_image(AnswerButton button) {
    switch (button) {
        case AnswerButton::up:
            return kUp;
        case AnswerButton::right:
            return kRight;
        case AnswerButton::down:
            return kDown;
        case AnswerButton::left:
            return kLeft;
        case AnswerButton::unsure:
            break;
    }
    return std::nullopt;
}

MeasurementStaircase::MeasurementStaircase(StaircaseCounters& counters, MeasurementScreen& screen,
                                           OneShot& correct_timer, OneShot& wrong_timer, const Chart& chart)
    : counters_(counters),
      screen_(screen),
      correct_timer_(correct_timer),
      wrong_timer_(wrong_timer),
      chart_(chart) {}

MeasurementStaircase::MeasurementStaircase(StaircaseCounters& counters, MeasurementScreen& screen,
                                           OneShot& correct_timer, OneShot& wrong_timer)
    : MeasurementStaircase(counters, screen, correct_timer, wrong_timer, kLogmarChart) {}

void MeasurementStaircase::load() {
    counters_ = StaircaseCounters{};
    screen_.set_level(first_level(chart_));
    screen_.present();
}

void MeasurementStaircase::press(AnswerButton button) {
    // Judged now, against the E on screen at the press; the step itself waits for the tick.
    const std::optional<Orientation> image = tested_image(button);
    OneShot& timer = image && screen_.image_visible(*image) ? correct_timer_ : wrong_timer_;
    // An armed timer stays armed and keeps its count running: a second answer of the same kind
    // within the delay merges with the first and does not postpone it.
    if (!timer.armed()) {
        timer.arm();
    }
}

void MeasurementStaircase::correct_timer_tick() {
    correct_timer_.disarm();
    carry_out(answer_step(chart_, true, screen_.level(), counters_));
}

void MeasurementStaircase::wrong_timer_tick() {
    wrong_timer_.disarm();
    carry_out(answer_step(chart_, false, screen_.level(), counters_));
}

void MeasurementStaircase::remeasure() {
    screen_.show_answer_buttons();
    screen_.hide_result();
    counters_ = StaircaseCounters{};
    screen_.set_level(first_level(chart_));
    screen_.present();
}

void MeasurementStaircase::carry_out(const StaircaseStep& step) {
    std::visit(Overloaded{
                   [this](const PresentAgain&) { screen_.present(); },
                   [this](const RaiseLevel& raise) {
                       screen_.set_level(raise.level);
                       screen_.present();
                   },
                   [this](const LowerLevel& lower) {
                       screen_.set_level(lower.level);
                       screen_.present();
                   },
                   [this](const EndTest& end) {
                       const ResultTexts texts = chart_result_texts(chart_, end, screen_.decimal_mark());
                       screen_.keep_result(end, texts);
                       screen_.show_result(texts);
                       kekka();
                   },
               },
               step);
}

// Switches the pad to its result state; the last E, the level and any pending timer stay.
void MeasurementStaircase::kekka() {
    screen_.show_remeasure_button();
}

}  // namespace tivorel
