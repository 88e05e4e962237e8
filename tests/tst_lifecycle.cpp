// Before any header: QPixmapCache::totalUsed(), which the toolkit exports for its own tests.
#define Q_TEST_QPIXMAPCACHE

#include <string>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "assets/answer_picture.h"
#include "core/staircase.h"
#include "screens/control_table.h"
#include "screens/picture_button.h"
#include "tests/screen_harness.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

// The title of the other mode screen.
QString other(const QString& title) {
    return title == u"Form2"_s ? u"Form4"_s : u"Form2"_s;
}

// Whether the window system currently refuses input to a window because a modal one is open.
class BlockWatcher final : public QObject {
public:
    explicit BlockWatcher(QWindow& window) { window.installEventFilter(this); }
    bool blocked = false;
    bool ever_blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) {
            blocked = ever_blocked = true;
        } else if (event->type() == QEvent::WindowUnblocked) {
            blocked = false;
        }
        return false;
    }
};

}  // namespace

class TestLifeCycle : public ScreenTest {
    Q_OBJECT

private slots:
    void switchesEndWithOneReturn_data();
    void switchesEndWithOneReturn();
    void topScreenRefusesInputWhileModeScreenIsOpen();
    void endVanishesEverythingAtOnce_data();
    void endVanishesEverythingAtOnce();
    void endOnTopScreenEndsTheProgram();
    void closingTopScreenEndsTheProgram();
    void modeScreenReopensDesignedWhileItsFieldsLast();
    void wholeRunTakesVirtualTimeAndTheTestPrinter();
    void optotypeChosenAtStartShowsOnBothModeScreens();
    void drawnScreensLeaveNothingInThePixmapCache();
};

void TestLifeCycle::switchesEndWithOneReturn_data() {
    QTest::addColumn<QString>("mode_button");
    QTest::addColumn<QString>("first_screen");
    QTest::addColumn<int>("switches");
    QTest::addColumn<bool>("by_close_box");

    QTest::newRow("manual, straight back by トップ画面へ") << u"Command1"_s << u"Form2"_s << 0 << false;
    QTest::newRow("measurement, straight back by the close box") << u"Command2"_s << u"Form4"_s << 0 << true;
    QTest::newRow("manual, one switch, back by トップ画面へ") << u"Command1"_s << u"Form2"_s << 1 << false;
    QTest::newRow("manual, ten switches, back by the close box") << u"Command1"_s << u"Form2"_s << 10 << true;
    QTest::newRow("measurement, ten switches, back by トップ画面へ")
        << u"Command2"_s << u"Form4"_s << 10 << false;
}

void TestLifeCycle::switchesEndWithOneReturn() {
    QFETCH(QString, mode_button);
    QFETCH(QString, first_screen);
    QFETCH(int, switches);
    QFETCH(bool, by_close_box);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    control<QLineEdit>(form1, "Text1").setText(u"450"_s);
    control<QLineEdit>(form1, "Text2").setText(u"60.5"_s);

    std::vector<ModalScript::Step> steps(static_cast<std::size_t>(switches),
                                         [](QWidget& screen) { QVERIFY(click(screen, "Command1")); });
    steps.push_back([by_close_box](QWidget& screen) {
        if (by_close_box) {
            screen.close();
        } else {
            QVERIFY(click(screen, "Command2"));
        }
    });
    ModalScript script(std::move(steps));
    QVERIFY(click(form1, mode_button.toUtf8().constData()));

    QVERIFY(script.finished());
    QStringList expected{first_screen};
    while (expected.size() <= switches) {
        expected << other(expected.last());
    }
    QCOMPARE(script.seen(), expected);
    for (int level : script.loop_levels()) {
        QCOMPARE(level, script.loop_levels().front());
    }
    QCOMPARE(run.bell.rings, switches + 1);  // each opening presents once
    QCOMPARE(mode_screens_alive(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form1.isVisible());
    QCOMPARE(run.exits, 0);
    QCOMPARE(control<QLineEdit>(form1, "Text1").text(), u"450"_s);
    QCOMPARE(control<QLineEdit>(form1, "Text2").text(), u"60.5"_s);
    QCOMPARE(control<QLineEdit>(form1, "Text3").text(), u"61"_s);
}

// The program hands the ring to every mode screen it opens: their four images, and the answer pad.
void TestLifeCycle::optotypeChosenAtStartShowsOnBothModeScreens() {
    ProgramUnderTest run({.optotype = Optotype::landolt_ring});
    QVERIFY(run.start_shown());
    QStringList figures;
    const auto note_figures = [&figures](QWidget& screen) {
        for (Orientation k = 0; k < kOrientationCount; ++k) {
            const bool ring =
                control<OptotypeImage>(screen, image_name(k)).optotype() == Optotype::landolt_ring;
            figures << screen.windowTitle() + (ring ? u" ring"_s : u" E"_s);
        }
    };
    const auto rings_on_pad = [](const QWidget& form4) {
        const char* const buttons[] = {"Command4", "Command5", "Command6", "Command7"};
        for (Orientation k = 0; k < kOrientationCount; ++k) {
            if (control<PictureButton>(form4, buttons[k]).picture() !=
                answer_button_picture(k, Optotype::landolt_ring)) {
                return false;
            }
        }
        return true;
    };
    bool pad_of_rings = false;
    ModalScript script({[&](QWidget& form2) {
                            note_figures(form2);
                            QVERIFY(click(form2, "Command1"));
                        },
                        [&](QWidget& form4) {
                            note_figures(form4);
                            pad_of_rings = rings_on_pad(form4);
                            QVERIFY(click(form4, "Command2"));
                        }});
    QVERIFY(click(run.form1(), "Command1"));

    QVERIFY(script.finished());
    QCOMPARE(figures, (QStringList{u"Form2 ring"_s, u"Form2 ring"_s, u"Form2 ring"_s, u"Form2 ring"_s,
                                   u"Form4 ring"_s, u"Form4 ring"_s, u"Form4 ring"_s, u"Form4 ring"_s}));
    QVERIFY(pad_of_rings);
}

void TestLifeCycle::topScreenRefusesInputWhileModeScreenIsOpen() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QWindow& top = *form1.windowHandle();
    BlockWatcher watcher(top);
    auto& distance = control<QLineEdit>(form1, "Text1");
    auto& measurement = control<QPushButton>(form1, "Command2");
    const QPoint on_measurement = measurement.mapTo(&form1, measurement.rect().center());
    QSignalSpy measurement_clicks(&measurement, &QPushButton::clicked);

    bool blocked_while_open = false;
    {
        ModalScript script({[&](QWidget& form2) {
            blocked_while_open = watcher.blocked;
            QTest::mouseClick(&top, Qt::LeftButton, {}, on_measurement);
            QTest::keyClick(&top, Qt::Key_5);
            QTest::keyClick(&top, Qt::Key_Backspace);
            QVERIFY(click(form2, "Command2"));
        }});
        QVERIFY(click(form1, "Command1"));

        QVERIFY(script.finished());
        QCOMPARE(script.seen(), QStringList{u"Form2"_s});
    }
    QVERIFY(blocked_while_open);  // the close box is refused along with clicks and keys
    QCOMPARE(measurement_clicks.count(), 0);
    QCOMPARE(distance.text(), u"300"_s);
    QVERIFY(form1.isVisible());

    // Once the mode screen is gone, the same input reaches the top screen.
    QTRY_VERIFY(!watcher.blocked);
    form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    distance.setFocus();
    distance.end(false);
    QTest::keyClick(&top, Qt::Key_5);
    QCOMPARE(distance.text(), u"3005"_s);
    distance.setText(u"300"_s);
    ModalScript again({[](QWidget& form4) { QVERIFY(click(form4, "Command2")); }});
    QTest::mouseClick(&top, Qt::LeftButton, {}, on_measurement);
    QVERIFY(again.finished());
    QCOMPARE(again.seen(), QStringList{u"Form4"_s});
}

void TestLifeCycle::endVanishesEverythingAtOnce_data() {
    QTest::addColumn<QString>("mode_button");
    QTest::addColumn<int>("switches");

    QTest::newRow("END on the manual screen") << u"Command1"_s << 0;
    QTest::newRow("ＥＮＤ on the measurement screen") << u"Command2"_s << 0;
    QTest::newRow("ＥＮＤ on the measurement screen after a switch") << u"Command1"_s << 1;
    QTest::newRow("END on the manual screen after three switches") << u"Command2"_s << 3;
}

void TestLifeCycle::endVanishesEverythingAtOnce() {
    QFETCH(QString, mode_button);
    QFETCH(int, switches);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    QPointer<QTimer> pending;
    int rings_at_end = -1;
    std::vector<ModalScript::Step> steps(static_cast<std::size_t>(switches),
                                         [](QWidget& screen) { QVERIFY(click(screen, "Command1")); });
    steps.push_back([&](QWidget& screen) {
        // A tick that is due at once, as a timed series or an answer delay would have.
        pending = new QTimer(&screen);
        QObject::connect(pending, &QTimer::timeout, &screen, [&run] { run.bell.ring(); });
        pending->start(0);
        rings_at_end = run.bell.rings;
        QVERIFY(click(screen, "Command3"));
    });
    ModalScript script(std::move(steps));
    QVERIFY(click(run.form1(), mode_button.toUtf8().constData()));

    QVERIFY(script.finished());
    QCOMPARE(script.seen().size(), switches + 1);  // nothing opened after END
    QCOMPARE(run.exits, 1);
    QVERIFY(run.program.has_ended());
    QVERIFY(!run.form1().isVisible());
    QCOMPARE(mode_screens_alive(), 0);
    QVERIFY(pending.isNull());  // gone with its window
    QCoreApplication::processEvents();
    QCOMPARE(run.bell.rings, rings_at_end);
}

void TestLifeCycle::endOnTopScreenEndsTheProgram() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    QVERIFY(click(run.form1(), "Command3"));
    QCOMPARE(run.exits, 1);
    QVERIFY(!run.form1().isVisible());
    QCOMPARE(run.bell.rings, 0);
}

void TestLifeCycle::closingTopScreenEndsTheProgram() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    run.form1().close();
    QCOMPARE(run.exits, 1);
    QVERIFY(run.program.has_ended());
    QVERIFY(!run.form1().isVisible());
}

void TestLifeCycle::modeScreenReopensDesignedWhileItsFieldsLast() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    int last_on_form4 = -1;
    int level_on_reopen = -1;
    int first_on_reopen = -1;
    ModalScript script({
        [&](QWidget& form4) {
            control<QScrollBar>(form4, "VScroll1").setValue(7);
            last_on_form4 = shown_image(form4);
            QVERIFY(click(form4, "Command1"));
        },
        [&](QWidget& form2) { QVERIFY(click(form2, "Command1")); },
        [&](QWidget& form4) {
            level_on_reopen = control<QScrollBar>(form4, "VScroll1").value();
            first_on_reopen = shown_image(form4);
            QVERIFY(click(form4, "Command2"));
        },
    });
    QVERIFY(click(run.form1(), "Command2"));

    QVERIFY(script.finished());
    QCOMPARE(level_on_reopen, 1);
    QVERIFY(last_on_form4 >= 0);
    QVERIFY(first_on_reopen >= 0);
    QVERIFY(first_on_reopen != last_on_form4);
    QCOMPARE(run.program.form4_fields().presentation.zenkai, first_on_reopen);
}

// From the top screen through a timed series, a test and its hard copy to END, with every timer on
// the test's clock and the hard copy on the test's printer.
void TestLifeCycle::wholeRunTakesVirtualTimeAndTheTestPrinter() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    QList<qint64> beeps_at;
    run.bell.on_ring = [&] { beeps_at << run.clock.now(); };
    QStringList window_system_timers;
    const auto note_window_system_timers = [&](const QWidget& screen) {
        for (const QTimer* timer : screen.findChildren<QTimer*>()) {
            if (timer->objectName().startsWith(u"Timer"_s)) {
                window_system_timers << timer->objectName();
            }
        }
    };
    QString result;
    ModalScript script({
        [&](QWidget& form2) {
            note_window_system_timers(form2);
            QVERIFY(click(form2, "Command8"));
            control<QLineEdit>(form2, "Text2").setText(u"2"_s);
            control<QLineEdit>(form2, "Text3").setText(u"1"_s);
            QVERIFY(click(form2, "Command9"));
            run.clock.run_for(5000);
            QVERIFY(click(form2, "Command1"));
        },
        [&](QWidget& form4) {
            note_window_system_timers(form4);
            for (int answer = 0; answer < 2; ++answer) {
                QVERIFY(click(form4, "Command8"));
                run.clock.run_for(kAnswerDelayMs);
            }
            result = control<QLabel>(form4, "Label4").text();
            QVERIFY(click(form4, "Command10"));
            QVERIFY(click(form4, "Command3"));
        },
    });

    QVERIFY(click(run.form1(), "Command1"));

    QVERIFY(script.finished());
    QCOMPARE(script.seen(), (QStringList{u"Form2"_s, u"Form4"_s}));
    QCOMPARE(window_system_timers, QStringList());
    // Form2 opens, its series presents twice a second apart; Form4 opens and presents again after
    // the first "？".
    QCOMPARE(beeps_at, (QList<qint64>{0, 1000, 2000, 5000, 5000 + kAnswerDelayMs}));
    QCOMPARE(result, u"logMAR 1.0超"_s);
    // The hard copy asked for just before END is still sent.
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    QCOMPARE(run.printer.asked(), 1);
    QFile pdf(run.folder.filePath(u"form4.pdf"_s));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QCOMPARE(run.exits, 1);
    QVERIFY(run.program.has_ended());
    QCOMPARE(mode_screens_alive(), 0);
}

// The style would keep every face of a control it draws in the pixmap cache, and each opening of a
// mode screen gives its controls new faces: memory would grow at every opening.
void TestLifeCycle::drawnScreensLeaveNothingInThePixmapCache() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    std::ignore = run.form1().grab();
    ModalScript script({
        [](QWidget& form2) {
            std::ignore = form2.grab();
            QVERIFY(click(form2, "Command1"));
        },
        [](QWidget& form4) {
            std::ignore = form4.grab();
            QVERIFY(click(form4, "Command2"));
        },
    });
    QVERIFY(click(run.form1(), "Command1"));

    QVERIFY(script.finished());
    QCOMPARE(QPixmapCache::totalUsed(), 0);
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestLifeCycle)
#include "tst_lifecycle.moc"
