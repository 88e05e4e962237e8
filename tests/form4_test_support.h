#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QTest>

#include "core/random_source.h"
#include "desktop/fonts.h"
#include "desktop/hard_copy.h"
#include "desktop/window_timer.h"
#include "screens/control_table.h"
#include "screens/form4.h"
#include "screens/optotype_image.h"
#include "tests/figure_reading.h"
#include "tests/print/pdf_probe.h"
#include "tests/screen_harness.h"
#include "tests/virtual_clock.h"
#include "tests/virtual_window_timer.h"

// What the tests of the measurement-mode screen share: a run of the program as Form4 sees it,
// time that moves when the test says so, and ways to answer and to look at the window.
namespace tivorel::testing {

// One run of the program as the measurement screen sees it: the top screen's fields, the bell,
// repeatable draws, Form4's lasting fields and a clock for windows that run on virtual time.
struct Form4Run {
    CountingBell bell;
    ClockedRandomSource random = seeded_random();
    CalibrationTexts calibration{"300", "61", "61"};
    int program_ends = 0;
    Form4Fields fields;
    VirtualClock clock;
    TimerFactory make_timer = virtual_timers(clock);
    SystemPrinter system_printer;
    HardCopyPrinter* printer = &system_printer;
    Optotype optotype = Optotype::tumbling_e;
    Chart chart = kLogmarChart;
    bool mirrored = false;
    Crowding crowding = Crowding::single;
    // Draws that a test scripts instead of the seeded ones.
    RandomSource* scripted_random = nullptr;

    ModeContext context() {
        return {{bell, scripted_random != nullptr ? *scripted_random : random, make_timer, *printer, {}},
                [this] { return calibration; },
                [this] { ++program_ends; },
                {.optotype = optotype, .chart = chart, .mirrored = mirrored, .crowding = crowding}};
    }
};

inline QWidget& widget(const QWidget& window, const std::string& name) {
    return control<QWidget>(window, name);
}

// The direction buttons, by the orientation they answer.
inline const char* answer_button(int orientation) {
    static const char* const names[] = {"Command4", "Command5", "Command6", "Command7"};
    return names[orientation];
}

inline OptotypeImage& shown_optotype(const QWidget& form4) {
    return control<OptotypeImage>(form4, image_name(shown_image(form4)));
}

inline int level(const QWidget& form4) {
    return control<QScrollBar>(form4, "VScroll1").value();
}

// One press on the answer pad: 'C' the direction of the E on screen, 'W' another direction,
// '?' the "？" button. False when there is no one E to answer or its button cannot be pressed.
[[nodiscard]] inline bool press(const QWidget& form4, char answer) {
    const int shown = shown_image(form4);
    if (answer == '?') {
        return click(form4, "Command8");
    }
    if (shown < 0) {
        return false;
    }
    return click(form4, answer_button(answer == 'C' ? shown : (shown + 1) % kOrientationCount));
}

inline QString text_of(const QWidget& window, const std::string& name) {
    if (auto* field = window.findChild<QLineEdit*>(object_name(name))) {
        return field->text();
    }
    return control<QLabel>(window, name).text();
}

inline const std::vector<std::string> kAnswerPad{"Command4", "Command5", "Command6", "Command7", "Command8"};
inline const std::vector<std::string> kResultSentence{"Label3(0)", "Label3(1)", "Label3(2)", "Label3(3)",
                                                      "Text1",     "Label4",    "Label5"};

// A window opened as the program opens it: made, loaded, then shown.
class OpenForm4 {
public:
    explicit OpenForm4(Form4Run& run, HardCopyPrinter* printer = nullptr)
        : window(run.fields, context_of(run, printer)) {
        window.load();
        window.show();
    }
    operator QWidget&() { return window; }

    Form4 window;

private:
    static ModeContext context_of(Form4Run& run, HardCopyPrinter* printer) {
        if (printer != nullptr) {
            run.printer = printer;
        }
        return run.context();
    }
};

inline bool all_shown(const QWidget& form4, const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return !widget(form4, name).isHidden(); });
}

inline bool all_hidden(const QWidget& form4, const std::vector<std::string>& names) {
    return std::none_of(names.begin(), names.end(),
                        [&](const std::string& name) { return !widget(form4, name).isHidden(); });
}

inline bool in_result_state(const QWidget& form4) {
    return all_hidden(form4, kAnswerPad) && all_shown(form4, kResultSentence) &&
           !widget(form4, "Command9").isHidden();
}

inline bool in_test_state(const QWidget& form4) {
    return all_shown(form4, kAnswerPad) && all_hidden(form4, kResultSentence) &&
           widget(form4, "Command9").isHidden();
}

// Answers one after the other, each taking effect before the next press.
[[nodiscard]] inline bool answer(Form4Run& run, const QWidget& form4, const QString& script) {
    for (const QChar answer : script) {
        if (!press(form4, answer.toLatin1())) {
            return false;
        }
        run.clock.run_for(kAnswerDelayMs);
    }
    return true;
}

// Everything that makes up the state of an open Form4, to tell whether something changed it.
struct Form4Snapshot {
    int level = 0;
    StaircaseCounters counters;
    PresentationState presentation;
    QStringList texts;
    QStringList shown_controls;
    QImage look;

    friend bool operator==(const Form4Snapshot&, const Form4Snapshot&) = default;
};

inline Form4Snapshot snapshot(QWidget& form4, const Form4Fields& fields) {
    Form4Snapshot taken{level(form4), fields.counters, fields.presentation, {}, {}, form4.grab().toImage()};
    for (const char* name : {"Text1", "Label4", "Label5"}) {
        taken.texts << text_of(form4, name);
    }
    for (const QWidget* child : form4.findChildren<QWidget*>()) {
        // A tool tip is a window of its own.
        if (is_shown(*child) && !child->isWindow()) {
            taken.shown_controls << child->objectName();
        }
    }
    return taken;
}

// Where the picture of a window lands on a page rasterised at some resolution.
struct PagePlacement {
    double scale = 0;  // page pixels per window pixel
    QPointF origin;    // the window's top-left corner, page pixels

    QRect map(const QRect& window_rect) const {
        return QRectF(origin + QPointF(window_rect.topLeft()) * scale, QSizeF(window_rect.size()) * scale)
            .toAlignedRect();
    }
};

// A hard copy is as large as the printable area allows, with its proportions kept, in the middle.
inline PagePlacement fitted_placement(QSize window, const QRectF& printable_inches, int dpi) {
    const QRectF printable(printable_inches.topLeft() * dpi, printable_inches.size() * dpi);
    const double scale = std::min(printable.width() / window.width(), printable.height() / window.height());
    return {scale, printable.center() - QPointF(window.width(), window.height()) * scale / 2};
}

// A part of the window that must show on paper: pixels of one colour inside a control's box.
struct PrintedFeature {
    const char* what;
    std::string control;
    QColor colour;
};

// The pink answer panel, the cyan result box and the black E.
inline std::vector<PrintedFeature> result_features(const QWidget& form4) {
    return {{"pink answer panel", "Shape1", QColor(255, 192, 192)},
            {"cyan result box", "Label4", QColor(128, 255, 255)},
            {"black E", image_name(shown_image(form4)), QColor(Qt::black)}};
}

inline bool edges_within(const QRect& found, const QRect& expected, int slack) {
    return std::abs(found.left() - expected.left()) <= slack &&
           std::abs(found.top() - expected.top()) <= slack &&
           std::abs(found.right() - expected.right()) <= slack &&
           std::abs(found.bottom() - expected.bottom()) <= slack;
}

inline QString describe(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Whether the page shows each feature of the window where the fitted, centred picture of the
// window puts it; the reason when it does not.
inline QString page_mismatch(const QImage& page, const QImage& window_look, const QWidget& form4,
                             const PagePlacement& placement) {
    // Scaling and anti-aliasing may move an edge by a little more than one page pixel per
    // window pixel.
    const int slack = static_cast<int>(std::ceil(placement.scale)) + 1;
    for (const PrintedFeature& feature : result_features(form4)) {
        const QRect box = widget(form4, feature.control).geometry();
        const QRect on_screen = colour_bounds(window_look, feature.colour, 8, box);
        if (on_screen.isEmpty()) {
            return QStringLiteral("the window shows no %1").arg(QLatin1StringView(feature.what));
        }
        const QRect expected = placement.map(on_screen);
        const QRect on_paper = colour_bounds(page, feature.colour, 48,
                                             placement.map(box).adjusted(-slack, -slack, slack, slack));
        if (!edges_within(on_paper, expected, slack)) {
            return QStringLiteral("%1 at %2 instead of %3")
                .arg(QLatin1StringView(feature.what), describe(on_paper), describe(expected));
        }
    }
    return {};
}

}  // namespace tivorel::testing
