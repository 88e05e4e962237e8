#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/acuity.h"
#include "core/types.h"

namespace tivorel {

struct Chart;

// Form4's two counters; they live for the whole run, so the window's lasting state owns them.
struct StaircaseCounters {
    std::int16_t seikaisu = 0;    // consecutive correct answers at the current level
    std::int16_t fuseikaisu = 0;  // consecutive wrong answers at the current level

    friend bool operator==(const StaircaseCounters&, const StaircaseCounters&) = default;
};

// What a step asks of the window.
struct PresentAgain {
    friend bool operator==(const PresentAgain&, const PresentAgain&) = default;
};
struct RaiseLevel {
    Level level;  // the new level, one above the old; present at it
    friend bool operator==(const RaiseLevel&, const RaiseLevel&) = default;
};
struct LowerLevel {
    Level level;  // the new level, one below the old (a larger optotype); present at it
    friend bool operator==(const LowerLevel&, const LowerLevel&) = default;
};
struct EndTest {
    Level level;  // the level at which the test ended, for result_texts
    TestEnding ending;
    friend bool operator==(const EndTest&, const EndTest&) = default;
};
using StaircaseStep = std::variant<PresentAgain, RaiseLevel, LowerLevel, EndTest>;

// The correct-answer and wrong-answer steps, decided from the level and the counters alone. They
// also hold in the result state, where a tick that was already pending still counts. Two right at
// the chart's last line end the test.
StaircaseStep seikai(Level level, StaircaseCounters& counters, Level last = kLastLevel);
StaircaseStep fuseikai(Level level, StaircaseCounters& counters);

// Form4's answer pad: Command4 .. Command7 test Image1(0) .. Image1(3); Command8 is "？".
enum class AnswerButton { up, right, down, left, unsure };

// The image whose visibility makes the answer correct; none for "？", which is always wrong.
std::optional<Orientation> tested_image(AnswerButton button);

// Every answer takes effect this long after the press.
inline constexpr std::int32_t kAnswerDelayMs = 100;

// A delay that ticks once, kAnswerDelayMs after arm(). The window backs it with a timer, tests with
// virtual time. The tick handler disarms it before anything else.
class OneShot {
public:
    virtual ~OneShot() = default;
    virtual bool armed() const = 0;
    // Only called while disarmed, so an implementation may restart its count here.
    virtual void arm() = 0;
    virtual void disarm() = 0;
};

// What the staircase does to Form4 beyond the counters.
class MeasurementScreen {
public:
    virtual ~MeasurementScreen() = default;

    virtual Level level() const = 0;  // VScroll1
    virtual void set_level(Level level) = 0;
    virtual std::string decimal_mark() const = 0;
    virtual bool image_visible(Orientation image) const = 0;  // Image1(image)
    virtual void present() = 0;                               // hyoji
    // Label3(0) .. Label3(3) and Text1 shown; Label4 and Label5 given the texts and shown.
    virtual void show_result(const ResultTexts& texts) = 0;
    // Hands the result on just before it is shown, for a run that keeps records.
    virtual void keep_result(const EndTest& end, const ResultTexts& texts) {
        static_cast<void>(end);
        static_cast<void>(texts);
    }
    // Label4, Label5, Label3(0) .. Label3(3) and Text1 hidden; the captions stay as they are.
    virtual void hide_result() = 0;
    // Command4 .. Command8 hidden, in this order, then Command9 shown.
    virtual void show_remeasure_button() = 0;
    // Command4 .. Command8 shown, then Command9 hidden.
    virtual void show_answer_buttons() = 0;
};

// Form4's handlers. The window forwards its events here and implements the screen and the timers;
// it holds no rule of its own.
class MeasurementStaircase {
public:
    // The chart's rule decides each line and its words tell the result.
    MeasurementStaircase(StaircaseCounters& counters, MeasurementScreen& screen, OneShot& correct_timer,
                         OneShot& wrong_timer, const Chart& chart);
    MeasurementStaircase(StaircaseCounters& counters, MeasurementScreen& screen, OneShot& correct_timer,
                         OneShot& wrong_timer);

    void load();                      // the window's Load
    void press(AnswerButton button);  // Click of Command4 .. Command8
    void correct_timer_tick();        // Timer1
    void wrong_timer_tick();          // Timer2
    void remeasure();                 // Click of Command9

private:
    void carry_out(const StaircaseStep& step);
    void kekka();

    StaircaseCounters& counters_;
    MeasurementScreen& screen_;
    OneShot& correct_timer_;
    OneShot& wrong_timer_;
    const Chart& chart_;
};

}  // namespace tivorel
