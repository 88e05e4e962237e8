#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "core/random_source.h"
#include "screens/form1.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "tests/test_printer.h"
#include "tests/virtual_clock.h"
#include "tests/virtual_window_timer.h"

namespace tivorel::testing {

// A bell that counts instead of sounding.
class CountingBell final : public Bell {
public:
    void ring() override { ++rings; }
    int rings = 0;
};

// A whole run of the program with seams a test can read: beeps are counted, draws repeat from run
// to run, and ending the program leaves the test process alive.
struct ProgramUnderTest {
    CountingBell bell;
    ClockedRandomSource random{20240611, [] { return std::uint64_t{0}; }};
    VirtualClock clock;
    QTemporaryDir folder;
    TestPrinter printer{TestPrinter::Kind::pdf_file, folder.filePath(QStringLiteral("form4.pdf"))};
    int exits = 0;
    Program program{{bell, random, virtual_timers(clock), printer, [this] { ++exits; }}};

    Form1& form1() { return program.top_screen(); }
};

// Same place every run: Japanese regional settings (a full stop as decimal mark).
inline void pin_locale() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// Acts on each mode screen as it comes up, while the click that opened it waits in the modal run.
// Each step gets the window that is then modal; a window the script does not expect, or a script
// that takes too long, is closed so that the test never hangs, and the script reports it.
class ModalScript {
public:
    using Step = std::function<void(QWidget& window)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { poll(); });
        poll_.start(5);
    }

    // Titles of the mode screens in the order they came up.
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

}  // namespace tivorel::testing
