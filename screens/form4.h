#pragma once

#include <array>
#include <memory>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/staircase.h"
#include "desktop/window_timer.h"
#include "screens/lasting_fields.h"
#include "screens/mode_window.h"

namespace tivorel {

// Timer1 or Timer2 of Form4: ticks once, kAnswerDelayMs after it is armed; the staircase
// disarms it at its tick.
class AnswerDelay final : public OneShot {
public:
    explicit AnswerDelay(WindowTimer& timer) : timer_(timer) {}

    bool armed() const override { return timer_.is_active(); }
    void arm() override { timer_.start(kAnswerDelayMs); }
    void disarm() override { timer_.stop(); }

private:
    WindowTimer& timer_;
};

// The measurement-mode screen: the answer pad drives the staircase, the result sentence tells the
// acuity with the measuring distance, and ｐｒｉｎｔ makes a hard copy of the window.
class Form4 final : public ModeWindow, private MeasurementScreen {
public:
    Form4(Form4Fields& fields, const ModeContext& context);

    void load() override;

    // The text that tells the user that the hard copy could not be printed.
    static QString print_failure_notice();

private:
    // The staircase's view of the window.
    Level level() const override;
    void set_level(Level level) override;
    std::string decimal_mark() const override;
    bool image_visible(Orientation image) const override;
    void present() override;
    void keep_result(const EndTest& end, const ResultTexts& texts) override;
    void show_result(const ResultTexts& texts) override;
    void hide_result() override;
    void show_remeasure_button() override;
    void show_answer_buttons() override;

    void hyoji();
    void print_window();
    void connect_answer_pad();

    Form4Fields& fields_;
    AnswerDelay timer1_;
    AnswerDelay timer2_;
    MeasurementStaircase staircase_;

    QScrollBar* level_holder_ = nullptr;            // VScroll1
    OptotypeImages images_{};                       // Image1(0) .. Image1(3)
    std::array<QPushButton*, 5> answer_buttons_{};  // Command4 .. Command8
    QPushButton* remeasure_ = nullptr;              // Command9
    std::array<QLabel*, 4> sentence_words_{};       // Label3(0) .. Label3(3)
    QLineEdit* distance_ = nullptr;                 // Text1
    QLabel* logmar_result_ = nullptr;               // Label4
    QRect logmar_result_place_;                     // Label4 as designed
    QLabel* decimal_result_ = nullptr;              // Label5
};

}  // namespace tivorel
