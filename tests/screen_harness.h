#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "core/random_source.h"
#include "core/types.h"
#include "desktop/fonts.h"
#include "desktop/seams.h"
#include "screens/control_table.h"
#include "screens/field_mark.h"
#include "screens/form1.h"
#include "screens/optotype_image.h"
#include "screens/program.h"
#include "tests/counting_bell.h"
#include "tests/test_printer.h"
#include "tests/virtual_clock.h"
#include "tests/virtual_window_timer.h"

// The kit of every screen test: the settings they run under, the seams they build, and one way to
// click, to look at a window and to act on the modal windows that come up.
namespace tivorel::testing {

// Same place every run: Japanese regional settings (a full stop as decimal mark).
inline void pin_locale() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// The base of every screen test class. QTEST_MAIN calls initMain before it makes the application:
// one pixel per device pixel whatever the screen reports, the Japanese regional settings, and the
// Japanese fonts that a window opened without the program needs.
class ScreenTest : public QObject {
public:
    static void initMain() {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("QT_SCALE_FACTOR", "1");
        pin_locale();
        install_japanese_font_fallbacks();
    }
};

// The draws of every screen test repeat from run to run.
inline constexpr std::uint64_t kSeed = 20240611;

inline ClockedRandomSource seeded_random() {
    return ClockedRandomSource(kSeed, [] { return std::uint64_t{0}; });
}

// Gives the listed draws in order. One draw more than listed fails the test: the script no longer
// says what the window showed.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    void stir() override {}
    double next_uniform() override {
        if (next_ == draws_.size()) {
            QTest::qFail("the scripted draws ran out", __FILE__, __LINE__);
            return 0;
        }
        return draws_[next_++];
    }

private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

inline std::string image_name(int orientation) {
    return "Image1(" + std::to_string(orientation) + ")";
}

// Whether a control is among what its window shows: an image of the E shows it only while told to.
inline bool is_shown(const QWidget& control) {
    const auto* image = dynamic_cast<const OptotypeImage*>(&control);
    return !control.isHidden() && (image == nullptr || image->shown());
}

// The one E shown; -1 when none is, -2 when more than one is.
inline int shown_image(const QWidget& window) {
    int shown = -1;
    for (int k = 0; k < kOrientationCount; ++k) {
        if (is_shown(control<QWidget>(window, image_name(k)))) {
            shown = shown == -1 ? k : -2;
        }
    }
    return shown;
}

// A click on a button the user can see and press; false, and no click, on any other.
[[nodiscard]] inline bool click(const QWidget& window, std::string_view button) {
    auto& target = control<QPushButton>(window, button);
    if (!target.isVisible() || !target.isEnabled()) {
        qWarning("%.*s cannot be clicked", static_cast<int>(button.size()), button.data());
        return false;
    }
    QTest::mouseClick(&target, Qt::LeftButton);
    return true;
}

// The places of all controls of a window, in creation order.
inline QList<QRect> control_places(const QWidget& window) {
    QList<QRect> places;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        places << child->geometry();
    }
    return places;
}

inline bool tinted(const QLineEdit& field) {
    return field.palette().color(QPalette::Base) == FieldMark::tint();
}

// Whether a fixed-size field shows every character of its text: the first at its left edge and
// the end before its right edge, as it is painted.
inline bool shows_whole_text(QLineEdit& field) {
    field.grab();  // lays the text out as it is painted
    const int middle = field.height() / 2;
    return field.cursorPositionAt(QPoint(1, middle)) == 0 &&
           field.cursorPositionAt(QPoint(field.width() - 2, middle)) == field.text().size();
}

// The mode screens still in existence, shown or not.
inline int mode_screens_alive() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const QString name = widget->objectName();
        count += name == QStringLiteral("Form2") || name == QStringLiteral("Form4") ? 1 : 0;
    }
    return count;
}

// Acts on each modal window as it comes up (a mode screen or a dialog), while the code that opened
// it waits in its own event loop. Each step gets the window that is then modal; a window the script
// does not expect, or a script that takes too long, is closed so that the test never hangs, and the
// script reports it.
class ModalScript {
public:
    using Step = std::function<void(QWidget& window)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { poll(); });
        poll_.start(5);
    }

    // Titles of the modal windows in the order they came up.
    const QStringList& seen() const { return seen_; }
    // Event-loop depth at each of them: the same depth means the call stack did not grow.
    const std::vector<int>& loop_levels() const { return loop_levels_; }
    bool finished() const { return next_ == steps_.size() && !overran_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == current_.data() || !modal->isVisible()) {
            if (modal != nullptr && deadline_.hasExpired()) {
                overran_ = true;
                modal->close();
            }
            return;
        }
        current_ = modal;
        seen_ << modal->windowTitle();
        loop_levels_.push_back(QThread::currentThread()->loopLevel());
        if (next_ < steps_.size()) {
            steps_[next_++](*modal);
        } else {
            overran_ = true;
            modal->close();
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool overran_ = false;
    QPointer<QWidget> current_;
    QStringList seen_;
    std::vector<int> loop_levels_;
    QDeadlineTimer deadline_{20000};
    QTimer poll_;
};

// A whole run of the program with seams a test can read: beeps are counted, draws repeat from run
// to run, window timers run on a virtual clock, the hard copy goes to a PDF file, and ending the
// program leaves the test process alive.
struct ProgramUnderTest {
    CountingBell bell;
    ClockedRandomSource random = seeded_random();
    VirtualClock clock;
    QTemporaryDir folder;
    TestPrinter printer{TestPrinter::Kind::pdf_file, folder.filePath(QStringLiteral("form4.pdf"))};
    int exits = 0;
    Program program;

    explicit ProgramUnderTest(RunSetup run = {})
        : program({bell, random, virtual_timers(clock), printer, [this] { ++exits; }}, run) {}

    Form1& form1() { return program.top_screen(); }

    // Starts the program and waits until its top screen is on the screen. (A test that types or
    // tabs also waits for it to be active, which an X server without a window manager never makes
    // it.)
    [[nodiscard]] bool start_shown() {
        program.start();
        return QTest::qWaitForWindowExposed(&form1());
    }
};

}  // namespace tivorel::testing
