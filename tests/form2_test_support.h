#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "core/random_source.h"
#include "screens/control_table.h"
#include "screens/field_mark.h"
#include "screens/form2.h"
#include "screens/optotype_image.h"
#include "tests/screen_harness.h"
#include "tests/test_printer.h"
#include "tests/virtual_clock.h"
#include "tests/virtual_window_timer.h"

// What the tests of the manual-mode screen share: Form2 opened alone as the top screen opens it,
// a record of every presentation, time that moves when the test says so, and typing as a user
// types.
namespace tivorel::testing {

using Times = QList<qint64>;

// What the window shows when a presentation beeps.
struct Shown {
    qint64 at_ms = 0;
    int level = 0;
    int images_visible = 0;
    int image = -1;  // the visible one
    OptotypeGeometry geometry;
    QString logmar;
    QString decimal;
    bool captions_visible = false;
    QString distance;
};

inline Shown look_at(const QWidget& window, qint64 now) {
    Shown shown;
    shown.at_ms = now;
    shown.level = control<QScrollBar>(window, "VScroll1").value();
    for (int k = 0; k < kOrientationCount; ++k) {
        shown.images_visible += is_shown(control<QWidget>(window, image_name(k))) ? 1 : 0;
    }
    shown.image = shown_image(window);
    if (shown.image >= 0) {
        const auto& e = control<OptotypeImage>(window, image_name(shown.image));
        shown.geometry = {e.twips_height(), e.twips_width(), e.twips_left(), e.twips_top()};
    }
    const auto& logmar = control<QLabel>(window, "Label7");
    const auto& decimal = control<QLabel>(window, "Label11");
    shown.logmar = logmar.text();
    shown.decimal = decimal.text();
    shown.captions_visible = !logmar.isHidden() && !decimal.isHidden();
    shown.distance = control<QLineEdit>(window, "Text1").text();
    return shown;
}

struct Options {
    CalibrationTexts calibration{"300", "61", "61"};
    std::vector<double> draws{};  // none: the seeded generator
    bool virtual_time = true;     // false: the window system's timer
    RunSetup run{};
};

// Form2 opened alone, as the top screen opens it, with a bell that records every presentation and,
// unless asked otherwise, Timer1 in virtual time.
class ManualScreen {
public:
    explicit ManualScreen(Form2Fields& fields, Options options = {})
        : options_(std::move(options)),
          random_(make_random(options_.draws)),
          context_{{bell_,
                    *random_,
                    options_.virtual_time
                        ? virtual_timers(clock, [this](VirtualWindowTimer& made) { timer1 = &made; })
                        : make_precise_timer,
                    printer_,
                    {}},
                   [this] { return options_.calibration; },
                   [this] { ++ends; },
                   options_.run},
          window(fields, context_) {
        bell_.on_ring = [this] { shown.push_back(look_at(window, clock.now())); };
    }

    // The Load step, then the window is shown.
    [[nodiscard]] bool open() {
        window.load();
        window.show_modal(QGuiApplication::primaryScreen());
        return QTest::qWaitForWindowExposed(&window);
    }

    [[nodiscard]] bool click(std::string_view button) { return testing::click(window, button); }

    QLineEdit& field(std::string_view name) { return control<QLineEdit>(window, name); }

    // Replaces the text of a field key by key, as the user would: select all, delete, type.
    void retype(std::string_view name, const QString& text) {
        QLineEdit& target = field(name);
        target.setFocus();
        target.selectAll();
        if (!target.text().isEmpty()) {
            QTest::keyClick(&target, Qt::Key_Backspace);
        }
        for (const QChar character : text) {
            if (character.unicode() < 0x80) {
                QTest::keyClick(&target, character.toLatin1());
            } else {
                // Japanese text arrives from the input method, one committed character at a time.
                QInputMethodEvent commit;
                commit.setCommitString(character);
                QApplication::sendEvent(&target, &commit);
            }
        }
    }

    // Replaces the text of a field in one change, as a paste does; an empty text deletes it.
    void paste(std::string_view name, const QString& text) {
        QLineEdit& target = field(name);
        target.setFocus();
        target.selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(&target, Qt::Key_Delete);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Command8, then the count and the interval typed in.
    [[nodiscard]] bool prepare_series(const QString& count, const QString& interval) {
        if (!click("Command8")) {
            return false;
        }
        retype("Text2", count);
        retype("Text3", interval);
        return true;
    }

    int level() const { return control<QScrollBar>(window, "VScroll1").value(); }
    bool shows(std::string_view name) const { return control<QWidget>(window, name).isVisible(); }
    const Shown& last() const { return shown.back(); }
    Times times_since(std::size_t first) const {
        Times times;
        for (std::size_t i = first; i < shown.size(); ++i) {
            times << shown[i].at_ms;
        }
        return times;
    }

    VirtualClock clock;
    VirtualWindowTimer* timer1 = nullptr;
    std::vector<Shown> shown;
    int ends = 0;

private:
    static std::unique_ptr<RandomSource> make_random(const std::vector<double>& draws) {
        if (draws.empty()) {
            return std::make_unique<ClockedRandomSource>(seeded_random());
        }
        return std::make_unique<ScriptedRandom>(draws);
    }

    Options options_;
    CountingBell bell_;
    TestPrinter printer_{TestPrinter::Kind::declined};
    std::unique_ptr<RandomSource> random_;
    ModeContext context_;

public:
    Form2 window;  // made last, from everything above
};

// Whether every presentation showed exactly one E, each in another orientation than the one before.
[[nodiscard]] inline bool one_new_e_each_time(const std::vector<Shown>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].images_visible != 1 || (i > 0 && shown[i].image == shown[i - 1].image)) {
            return false;
        }
    }
    return true;
}

}  // namespace tivorel::testing
