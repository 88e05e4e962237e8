#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/chart.h"
#include "core/staircase.h"
#include "tests/virtual_clock.h"

// The measurement's handlers played from scripts of answers in virtual time, against a stand-in
// for Form4 that writes a transcript.
namespace tivorel::testing {

// Writes down what the staircase does to the window, in a compact transcript: "E3" is a presentation
// at level 3.
class PadScreen final : public MeasurementScreen {
public:
    Level current_level = kFirstLevel;
    std::optional<Orientation> visible;
    std::string mark = ".";
    std::vector<std::string> transcript;
    // Draws the orientation of a presentation in place of the stand-in's own turn, when set.
    std::function<Orientation(const PadScreen&)> draw;

    Level level() const override { return current_level; }
    void set_level(Level level) override { current_level = level; }
    std::string decimal_mark() const override { return mark; }
    bool image_visible(Orientation image) const override { return visible == image; }
    void present() override {
        // Stands in for hyoji: one image visible, never the one before.
        visible = draw      ? draw(*this)
                  : visible ? static_cast<Orientation>((*visible + 1) % kOrientationCount)
                            : kUp;
        transcript.push_back("E" + std::to_string(current_level));
    }
    void show_result(const ResultTexts& texts) override {
        transcript.push_back("result " + texts.logmar + " / " + texts.decimal);
    }
    void hide_result() override { transcript.push_back("result hidden"); }
    void show_remeasure_button() override { transcript.push_back("kekka"); }
    void show_answer_buttons() override { transcript.push_back("answer pad"); }
};

// Restarts its count when armed again, as a window system's timer does, so only the staircase's own
// rule keeps a second press from postponing the first.
class VirtualOneShot final : public OneShot {
public:
    VirtualOneShot(VirtualClock& clock, std::function<void()> on_tick) : timer(clock, std::move(on_tick)) {}
    bool armed() const override { return timer.active(); }
    void arm() override { timer.start(kAnswerDelayMs); }
    void disarm() override { timer.stop(); }

    VirtualTimer timer;
};

// What one opening of Form4 creates; the counters outlive it.
struct MeasurementWindow {
    MeasurementWindow(StaircaseCounters& counters, VirtualClock& clock, std::string mark = ".",
                      const Chart& chart = kLogmarChart,
                      std::function<Orientation(const PadScreen&)> draw = {})
        : timer1(clock, [this] { staircase.correct_timer_tick(); }),
          timer2(clock, [this] { staircase.wrong_timer_tick(); }),
          staircase(counters, screen, timer1, timer2, chart) {
        screen.mark = std::move(mark);
        screen.draw = std::move(draw);
        staircase.load();
    }

    AnswerButton button_for(char answer) const {
        constexpr AnswerButton kDirections[] = {AnswerButton::up, AnswerButton::right, AnswerButton::down,
                                                AnswerButton::left};
        const Orientation shown = screen.visible.value_or(kUp);
        switch (answer) {
            case 'C':
                return kDirections[shown];
            case 'W':
                return kDirections[(shown + 2) % kOrientationCount];
            default:
                return AnswerButton::unsure;
        }
    }

    PadScreen screen;
    VirtualOneShot timer1;
    VirtualOneShot timer2;
    MeasurementStaircase staircase;
};

inline constexpr std::int64_t kBetweenPressesInAGroup = 30;
inline constexpr std::int64_t kBetweenGroups = 200;

// Plays a script of space-separated groups: 'C' presses the button of the E on screen, 'W' another
// direction, '?' the unsure button, 'M' re-measure. The presses of one group fall within one delay;
// every delay has run out before the next group.
inline void play(MeasurementWindow& window, VirtualClock& clock, std::string_view script) {
    for (const char answer : script) {
        if (answer == ' ') {
            clock.run_for(kBetweenGroups);
        } else if (answer == 'M') {
            window.staircase.remeasure();
        } else {
            window.staircase.press(window.button_for(answer));
            clock.run_for(kBetweenPressesInAGroup);
        }
    }
    clock.run_for(kBetweenGroups);
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += text.empty() ? line : ", " + line;
    }
    return text;
}

inline std::string repeated(std::string_view group, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) {
        script += script.empty() ? std::string(group) : " " + std::string(group);
    }
    return script;
}

}  // namespace tivorel::testing
