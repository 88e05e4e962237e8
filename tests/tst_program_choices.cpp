#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>

#include "tests/figure_reading.h"
#include "tests/program_controls.h"
#include "tests/running_program.h"

// What the command line chooses reaches the windows of the real program: read from the pixels of
// its windows in a real X server, with the top screen's designed calibration (300 cm, 61 mm).
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace places;

// The figure's centre on both mode screens: 5700 and 5100 twips.
constexpr QPoint kFigureCentre{380, 340};
constexpr int kSearchReach = 130;  // pixels around the centre; level 1 is 171 wide

// Widths in pixels at 300 cm and 61 mm: logMAR 1.0 (0.10), its level 2 (0.13), the school's 0.3
// and 0.7.
constexpr int kLevel1 = 171;
constexpr int kLevel2 = 132;
constexpr int kSchool03 = 57;
constexpr int kSchool07 = 24;
// The ring's round edge shades its outermost pixels.
constexpr int kSlack = 3;

enum class Shape { none, e, ring };

struct Figure {
    QRect box;
    Shape shape = Shape::none;
    int opening = -1;  // 0 up, 1 right, 2 down, 3 left
    int greys = 0;     // pixels of the box neither black nor white

    bool operator==(const Figure&) const = default;
};

int greys_in(const QImage& look, const QRect& box) {
    int greys = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const int grey = qGray(look.pixel(x, y));
            greys += grey != 0 && grey != 255 ? 1 : 0;
        }
    }
    return greys;
}

Figure figure_in(const RunningProgram& program) {
    const QImage look =
        QGuiApplication::primaryScreen()->grabWindow(program.window().toULongLong()).toImage();
    const QRect area(kFigureCentre - QPoint(kSearchReach, kSearchReach), QSize(2, 2) * kSearchReach);
    Figure figure{colour_bounds(look, QColor(kBlack), 96, area)};
    figure.greys = greys_in(look, figure.box);
    if (const int gap = gap_seen(look, area); gap >= 0) {
        figure.shape = Shape::ring;
        figure.opening = gap;
    } else if (const int opening = opening_seen(look, area); opening >= 0) {
        figure.shape = Shape::e;
        figure.opening = opening;
    }
    return figure;
}

// The figure once the window shows it whole: two looks in a row agree.
Figure figure_of(const RunningProgram& program) {
    Figure last = figure_in(program);
    for (;;) {
        QTest::qWait(50);
        const Figure now = figure_in(program);
        if (now == last) {
            return now;
        }
        last = now;
    }
}

QByteArray width_of(const Figure& figure) {
    return QByteArray::number(figure.box.width()) + " pixels wide";
}

// The program with these options, on the mode screen opened from the top screen.
struct OpenProgram {
    RunningProgram program;

    OpenProgram(const QStringList& options, const TwipsRect& mode, const QString& screen)
        : program(QStringList{QString::fromUtf8(TIVOREL_PROGRAM)} + options,
                  {{u"PULSE_SERVER"_s, u"unix:/nowhere"_s}}) {
        if (program.started() && program.waitForWindow(u"Form1"_s)) {
            program.click(mode);
            opened = program.waitForWindow(screen);
        }
    }
    bool opened = false;
};

// The number pad's 8 6 2 4 with Num Lock on, as xdotool sends these names.
constexpr const char* kPadDigits[] = {"KP_8", "KP_6", "KP_2", "KP_4"};

class TestProgramChoices : public QObject {
    Q_OBJECT

private slots:
    // Whether the figure's edges are shaded: the E's are not by whole pixels, and are with
    // --subpixel (its box at 300 cm starts 0.49 pixel into a pixel); the ring's always are.
    void manualModeShowsTheChosenFigureAndLines_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shaded");
        QTest::newRow("no option") << QStringList{} << int(Shape::e) << kLevel1 << false;
        QTest::newRow("--optotype landolt")
            << QStringList{u"--optotype"_s, u"landolt"_s} << int(Shape::ring) << kLevel1 << true;
        QTest::newRow("--screening") << QStringList{u"--screening"_s} << int(Shape::ring) << kSchool03
                                     << true;
        QTest::newRow("--screening --optotype e")
            << QStringList{u"--screening"_s, u"--optotype"_s, u"e"_s} << int(Shape::e) << kSchool03 << false;
        QTest::newRow("--subpixel") << QStringList{u"--subpixel"_s} << int(Shape::e) << kLevel1 << true;
        QTest::newRow("--subpixel --screening, the menu's entry")
            << QStringList{u"--subpixel"_s, u"--screening"_s} << int(Shape::ring) << kSchool03 << true;
        QTest::newRow("--subpixel --screening --optotype e")
            << QStringList{u"--subpixel"_s, u"--screening"_s, u"--optotype"_s, u"e"_s} << int(Shape::e)
            << kSchool03 << true;
    }

    void manualModeShowsTheChosenFigureAndLines() {
        QFETCH(QStringList, options);
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(bool, shaded);
        OpenProgram run(options, form1::kManualMode, u"Form2"_s);
        QVERIFY(run.opened);
        QTRY_COMPARE(int(figure_of(run.program).shape), shape);
        const Figure figure = figure_of(run.program);
        QVERIFY2(qAbs(figure.box.width() - width) <= kSlack, width_of(figure));
        QCOMPARE(figure.greys > 0, shaded);
    }

    // Right answers by the keys: the line changes when the chosen rule says it is passed, and with
    // --mirror the key for a gap seen on the left in the mirror is the screen's right.
    void keysAnswerByTheChosenRuleAndMirror_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("number_pad");
        QTest::addColumn<int>("answers_to_pass");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("next_width");
        const QStringList ring{u"--optotype"_s, u"landolt"_s};
        const QStringList mirror = ring + QStringList{u"--mirror"_s};
        QTest::newRow("the ring, two right in a row") << ring << false << false << 2 << kLevel1 << kLevel2;
        QTest::newRow("the number pad") << ring << false << true << 2 << kLevel1 << kLevel2;
        QTest::newRow("--mirror") << mirror << true << false << 2 << kLevel1 << kLevel2;
        QTest::newRow("--mirror, the number pad") << mirror << true << true << 2 << kLevel1 << kLevel2;
        QTest::newRow("--screening, three right")
            << QStringList{u"--screening"_s} << false << false << 3 << kSchool03 << kSchool07;
    }

    void keysAnswerByTheChosenRuleAndMirror() {
        QFETCH(QStringList, options);
        QFETCH(bool, mirrored);
        QFETCH(bool, number_pad);
        QFETCH(int, answers_to_pass);
        QFETCH(int, width);
        QFETCH(int, next_width);
        OpenProgram run(options, form1::kMeasurementMode, u"Form4"_s);
        QVERIFY(run.opened);
        QTRY_VERIFY(figure_of(run.program).opening >= 0);
        for (int answer = 0; answer < answers_to_pass; ++answer) {
            const Figure before = figure_of(run.program);
            QVERIFY2(qAbs(before.box.width() - width) <= kSlack, width_of(before));
            int key = before.opening;
            if (mirrored && (key == 1 || key == 3)) {
                key = 4 - key;
            }
            run.program.pressKeys({QString::fromLatin1((number_pad ? kPadDigits : kArrowKeys)[key])});
            // Every answer shows a new figure, in another direction.
            QTRY_VERIFY(figure_of(run.program).opening >= 0 && figure_of(run.program) != before);
        }
        const Figure passed = figure_of(run.program);
        QVERIFY2(qAbs(passed.box.width() - next_width) <= kSlack, width_of(passed));
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestProgramChoices)
#include "tst_program_choices.moc"
