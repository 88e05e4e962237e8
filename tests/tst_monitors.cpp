#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "screens/control_table.h"
#include "tests/screen_harness.h"

// Where the mode screens open when the computer has more than one monitor: on the one that holds
// the top screen, where the square was measured. Runs in a private X server, once with a single
// monitor and once with its screen split into two monitors side by side.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

QScreen* monitor(int index) {
    return QGuiApplication::screens().value(index);
}

// Puts the top screen so that its centre lies at `centre`.
void put_top_screen(QWidget& form1, QPoint centre) {
    QRect frame = form1.frameGeometry();
    frame.moveCenter(centre);
    form1.move(frame.topLeft());
}

// What a mode screen looked like as it came up.
struct Opening {
    QString title;
    QRect frame;  // in the coordinates of the whole X screen
    bool placed_by_the_program = false;
    QRect designed_e;    // the E's box, in the coordinates of the X screen
    QRect e_on_monitor;  // its black pixels as the X server shows them on the monitor
};

bool is_black(QRgb pixel) {
    return qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64;
}

// The box of the black pixels of the E, read back from the X server's picture of the monitor
// around the place where the E belongs.
QRect e_as_shown(QScreen& monitor, const QRect& designed_e) {
    const QRect area = monitor.geometry();
    const QRect around = designed_e.adjusted(-8, -8, 8, 8) & area;
    const QImage shot = monitor.grabWindow(0).toImage();
    QRect box;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            if (is_black(shot.pixel(x - area.x(), y - area.y()))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The box of the one Image1(k) shown, in the coordinates of the X screen.
QRect shown_e(const QWidget& window) {
    const int shown = shown_image(window);
    if (shown < 0) {
        return QRect();
    }
    const auto& image = control<QWidget>(window, image_name(shown));
    return QRect(image.mapToGlobal(QPoint(0, 0)), image.size());
}

// Waits until the mode screen is drawn on its monitor, then notes where it is.
Opening look_at(QWidget& window) {
    Opening seen{window.windowTitle(), window.frameGeometry(), window.testAttribute(Qt::WA_Moved),
                 shown_e(window), QRect()};
    QScreen* shown_on = QGuiApplication::screenAt(seen.designed_e.center());
    if (shown_on != nullptr) {
        std::ignore = QTest::qWaitFor([&] {
            seen.e_on_monitor = e_as_shown(*shown_on, seen.designed_e);
            return seen.e_on_monitor == seen.designed_e;
        });
    }
    return seen;
}

// Its margins on the monitor's free area differ by a pixel at most on either axis.
bool centred_on(const QRect& frame, const QRect& area) {
    return std::abs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1 &&
           std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1;
}

void check_placement(const Opening& opening, int monitor_index) {
    const QScreen& expected = *monitor(monitor_index);
    const QRect area = expected.availableGeometry();
    QVERIFY2(expected.geometry().contains(opening.frame), qPrintable(opening.title));
    if (opening.title == u"Form2"_s) {
        QVERIFY(centred_on(opening.frame, area));
    } else if (monitor_index == 0) {
        // As ever: the window system chooses its place.
        QVERIFY(!opening.placed_by_the_program);
        QCOMPARE(opening.frame.topLeft(), expected.geometry().topLeft());
    } else {
        QCOMPARE(opening.frame.topLeft(), area.topLeft());
    }
    // The E has the size and place its presentation gave it, in the pixels of that monitor.
    QVERIFY(!opening.designed_e.isEmpty());
    QCOMPARE(opening.e_on_monitor, opening.designed_e);
}

}  // namespace

class TestMonitors : public ScreenTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void modeScreenOpensOnTheTopScreensMonitor_data();
    void modeScreenOpensOnTheTopScreensMonitor();
    void everyOpeningFollowsTheTopScreen();
};

// A run meant for two monitors that sees one would drop the second monitor's rows and skip the
// rest, and pass.
void TestMonitors::initTestCase() {
    const int expected = qEnvironmentVariableIsSet("TIVOREL_TEST_MONITORS")
                             ? qEnvironmentVariableIntValue("TIVOREL_TEST_MONITORS")
                             : 1;
    QCOMPARE(QGuiApplication::screens().size(), expected);
}

void TestMonitors::modeScreenOpensOnTheTopScreensMonitor_data() {
    QTest::addColumn<QString>("mode_button");
    QTest::addColumn<QPoint>("top_screen_centre");
    QTest::addColumn<int>("expected_monitor");

    const QList<QScreen*> monitors = QGuiApplication::screens();
    for (int index = 0; index < monitors.size(); ++index) {
        const QPoint centre = monitors[index]->availableGeometry().center();
        const QByteArray on = " on monitor " + QByteArray::number(index + 1);
        QTest::newRow("manual" + on) << u"Command1"_s << centre << index;
        QTest::newRow("measurement" + on) << u"Command2"_s << centre << index;
    }
    if (monitors.size() > 1) {
        // The top screen straddles the border, its centre 150 pixels into the second monitor.
        const QPoint border_centre(monitors[1]->geometry().left() + 150,
                                   monitors[1]->geometry().center().y());
        QTest::newRow("manual, straddling, centre on monitor 2") << u"Command1"_s << border_centre << 1;
        QTest::newRow("measurement, straddling, centre on monitor 2") << u"Command2"_s << border_centre << 1;
    }
}

void TestMonitors::modeScreenOpensOnTheTopScreensMonitor() {
    QFETCH(QString, mode_button);
    QFETCH(QPoint, top_screen_centre);
    QFETCH(int, expected_monitor);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    put_top_screen(form1, top_screen_centre);
    QTRY_COMPARE(form1.frameGeometry().center(), top_screen_centre);

    Opening opening;
    ModalScript script({[&](QWidget& screen) {
        opening = look_at(screen);
        QVERIFY(click(screen, "Command2"));
    }});
    QVERIFY(click(form1, mode_button.toUtf8().constData()));

    QVERIFY(script.finished());
    check_placement(opening, expected_monitor);
}

void TestMonitors::everyOpeningFollowsTheTopScreen() {
    if (QGuiApplication::screens().size() < 2) {
        QSKIP("needs two monitors");
    }
    const QPoint first = monitor(0)->availableGeometry().center();
    const QPoint second = monitor(1)->availableGeometry().center();

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    put_top_screen(form1, second);

    // Each mode screen comes up twice on each monitor: between some of the switches the examiner
    // drags the top screen to the other monitor.
    std::vector<Opening> openings;
    const auto note_then = [&](const char* button, std::optional<QPoint> move_top_screen_to) {
        return [&, button, move_top_screen_to](QWidget& screen) {
            openings.push_back(look_at(screen));
            if (move_top_screen_to) {
                put_top_screen(form1, *move_top_screen_to);
                std::ignore =
                    QTest::qWaitFor([&] { return form1.frameGeometry().center() == *move_top_screen_to; });
            }
            QVERIFY(click(screen, button));
        };
    };
    ModalScript script({note_then("Command1", std::nullopt), note_then("Command1", first),
                        note_then("Command1", std::nullopt), note_then("Command1", second),
                        note_then("Command2", std::nullopt)});
    QVERIFY(click(form1, "Command1"));

    QVERIFY(script.finished());
    QCOMPARE(script.seen(), (QStringList{u"Form2"_s, u"Form4"_s, u"Form2"_s, u"Form4"_s, u"Form2"_s}));
    const int expected_monitors[] = {1, 1, 0, 0, 1};
    for (std::size_t k = 0; k < openings.size(); ++k) {
        check_placement(openings[k], expected_monitors[k]);
    }
    // The same E on either monitor, in the same number of pixels.
    QCOMPARE(openings[2].e_on_monitor.size(), openings[0].e_on_monitor.size());
    QCOMPARE(openings[3].e_on_monitor.size(), openings[1].e_on_monitor.size());
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestMonitors)
#include "tst_monitors.moc"
