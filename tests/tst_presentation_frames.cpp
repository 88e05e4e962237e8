#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "core/random_source.h"
#include "screens/control_table.h"
#include "screens/form2.h"
#include "screens/form4.h"
#include "tests/screen_harness.h"
#include "tests/test_printer.h"
#include "tests/virtual_window_timer.h"

// A presentation changes the window in one frame: the examiner never sees a frame with no E, two
// Es, or the E of the first of two presentations that one press makes.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

// The Es each frame of a window showed: every repaint, however small, paints the window itself.
class FrameRecorder final : public QObject {
public:
    explicit FrameRecorder(QWidget& window) : window_(window) { window.installEventFilter(this); }

    // For each frame, the orientations of the Es it showed.
    std::vector<std::vector<int>> frames;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            std::vector<int> shown;
            for (int k = 0; k < kOrientationCount; ++k) {
                const auto& image = control<QWidget>(window_, image_name(k));
                if (image.isVisible() && is_shown(image)) {
                    shown.push_back(k);
                }
            }
            frames.push_back(shown);
        }
        return false;
    }

private:
    QWidget& window_;
};

// Paints at once what the window system would ask to paint after the handler returns.
void paint_what_is_due(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

struct Run {
    CountingBell bell;
    ClockedRandomSource random = seeded_random();
    VirtualClock clock;
    TestPrinter printer{TestPrinter::Kind::declined};
    ModeContext context{{bell, random, virtual_timers(clock), printer, {}},
                        [] {
                            return CalibrationTexts{"300", "61", "61"};
                        },
                        [] {}};
    Form2Fields form2_fields;
    Form4Fields form4_fields;
};

class TestPresentationFrames : public ScreenTest {
    Q_OBJECT

private:
    // Runs the step, then lets the window paint twice: nothing may be painted during the step, the
    // first repaint shows the one new E, and nothing is left for a second.
    void check_one_frame(QWidget& window, PresentationState& state, const std::function<void()>& step) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        paint_what_is_due(window);
        const int rings = run_->bell.rings;
        FrameRecorder recorder(window);

        step();
        QVERIFY2(run_->bell.rings > rings, "the step presented nothing");
        QCOMPARE(recorder.frames.size(), std::size_t{0});

        paint_what_is_due(window);
        paint_what_is_due(window);
        QCOMPARE(recorder.frames.size(), std::size_t{1});
        QCOMPARE(recorder.frames.front(), std::vector<int>{state.houkou});
    }

    std::unique_ptr<Run> run_;

private slots:
    void init() { run_ = std::make_unique<Run>(); }
    void cleanup() { run_.reset(); }

    void manualButtonShowsItsEInOneFrame_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presentations");
        QTest::newRow("・ presents once") << u"Command5"_s << 1;
        QTest::newRow("V presents twice") << u"Command6"_s << 2;
        QTest::newRow("Λ presents twice") << u"Command4"_s << 2;
    }
    void manualButtonShowsItsEInOneFrame() {
        QFETCH(QString, button);
        QFETCH(int, presentations);
        Form2 form2(run_->form2_fields, run_->context);
        form2.load();
        control<QScrollBar>(form2, "VScroll1").setValue(5);
        form2.show();
        const int rings = run_->bell.rings;
        check_one_frame(form2, run_->form2_fields.presentation,
                        [&] { emit control<QPushButton>(form2, button.toStdString()).clicked(); });
        QCOMPARE(run_->bell.rings - rings, presentations);
    }

    void seriesTickShowsItsEInOneFrame() {
        Form2 form2(run_->form2_fields, run_->context);
        form2.load();
        form2.show();
        emit control<QPushButton>(form2, "Command8").clicked();
        control<QLineEdit>(form2, "Text2").setText(u"3"_s);
        control<QLineEdit>(form2, "Text3").setText(u"1"_s);
        emit control<QPushButton>(form2, "Command9").clicked();
        check_one_frame(form2, run_->form2_fields.presentation, [&] { run_->clock.run_for(1000); });
    }

    void answerShowsTheNextEInOneFrame_data() {
        QTest::addColumn<bool>("correct");
        QTest::newRow("correct answer") << true;
        QTest::newRow("wrong answer") << false;
    }
    void answerShowsTheNextEInOneFrame() {
        QFETCH(bool, correct);
        Form4 form4(run_->form4_fields, run_->context);
        form4.load();
        form4.show();
        const int shown = run_->form4_fields.presentation.houkou;
        const int answer = correct ? shown : (shown + 1) % kOrientationCount;
        emit control<QPushButton>(form4, "Command" + std::to_string(4 + answer)).clicked();
        check_one_frame(form4, run_->form4_fields.presentation, [&] { run_->clock.run_for(kAnswerDelayMs); });
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestPresentationFrames)
#include "tst_presentation_frames.moc"
