#pragma once

#include <array>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "core/presentation.h"
#include "core/staircase.h"
#include "screens/hard_copy.h"
#include "screens/mode_window.h"

namespace tivorel {

// Form4's fields: 0 at program start, kept for the whole run whatever happens to the window.
struct Form4Fields {
    PresentationState presentation;  // houkou, zenkai
    StaircaseCounters counters;      // seikaisu, fuseikaisu
};

// Timer1 or Timer2 of Form4: a window timer that ticks once, kAnswerDelayMs after it is armed,
// and goes with the window.
class AnswerDelay final : public OneShot {
public:
    AnswerDelay(QWidget& window, const QString& name);

    QTimer& timer() const { return *timer_; }

    bool armed() const override { return timer_->isActive(); }
    void arm() override { timer_->start(); }
    void disarm() override { timer_->stop(); }

private:
    QTimer* timer_;  // a child of the window
};

// The measurement-mode screen: the answer pad drives the staircase, the result sentence tells the
// acuity with the measuring distance, and ｐｒｉｎｔ makes a hard copy of the window.
class Form4 final : public ModeWindow, private MeasurementScreen {
public:
    // printer: where the hard copy goes; none: the system's default printer, or its print dialog.
    Form4(Form4Fields& fields, const ModeContext& context, HardCopyPrinter* printer = nullptr);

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
    void show_result(const ResultTexts& texts) override;
    void hide_result() override;
    void show_remeasure_button() override;
    void show_answer_buttons() override;

    void hyoji();
    void print_window();
    void connect_answer_pad();
    void order_tabs();

    Form4Fields& fields_;
    SystemPrinter system_printer_;
    HardCopyPrinter& printer_;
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
    QLabel* decimal_result_ = nullptr;              // Label5
};

}  // namespace tivorel
