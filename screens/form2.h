#pragma once

#include <memory>

#include <QLineEdit>
#include <QScrollBar>

#include "core/series.h"
#include "desktop/window_timer.h"
#include "screens/field_mark.h"
#include "screens/lasting_fields.h"
#include "screens/mode_window.h"

namespace tivorel {

// The manual-mode screen: the examiner shows an E of the level in VScroll1, steps one level larger
// ("Λ") or smaller ("V"), presents again ("・"), or lets a timed series present by itself.
class Form2 final : public ModeWindow, private SeriesScreen {
public:
    Form2(Form2Fields& fields, const ModeContext& context);
    ~Form2() override;

    void load() override;

    // What an unusable count or interval is marked with.
    static QString count_hint();
    static QString interval_hint();

private:
    // The series' view of the window.
    std::string decimal_mark() const override;
    void show_series_inputs() override;
    void show_start_stop() override;
    void start_timer(std::int32_t period_ms) override;
    void stop_timer() override;
    void present() override;
    void mark_field(SeriesField field, FieldProblem problem) override;
    void unmark_field(SeriesField field) override;

    void hyoji();
    // "Λ" (-1) and "V" (+1): a step among the chart's lines presents through VScroll1, then the button
    // presents once more in any case.
    void step_level(int step);
    void start_series();
    void connect_handlers();
    FieldMark& series_mark(SeriesField field) const;

    Form2Fields& fields_;
    TimedSeries series_;
    WindowTimer* timer1_ = nullptr;       // Timer1, kept by the window
    QScrollBar* level_holder_ = nullptr;  // VScroll1
    QLineEdit* count_ = nullptr;          // Text2
    QLineEdit* interval_ = nullptr;       // Text3
    FieldMark* count_mark_ = nullptr;
    FieldMark* interval_mark_ = nullptr;
};

}  // namespace tivorel
