#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>

#include "tests/figure_reading.h"
#include "tests/program_controls.h"
#include "tests/running_program.h"

// What the command line chooses reaches the windows of the real program: read from the pixels of
// its windows in a real X server, with the top screen's designed calibration (300 cm, 61 mm) unless the
// command line gives another.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace places;

// The figure's centre on both mode screens: 5700 and 5100 twips.
constexpr QPoint kFigureCentre{380, 340};
constexpr int kSearchReach = 130;  // pixels around the centre; level 1 is 171 wide

// Widths in pixels at 300 cm and 61 mm: logMAR 1.0 (0.10), its level 2 (0.13), the school's 0.3
// and 0.7, the decimal chart's 0.15.
constexpr int kLevel1 = 171;
constexpr int kLevel2 = 132;
constexpr int kSchool03 = 57;
constexpr int kSchool07 = 24;
constexpr int kSchool10 = 17;
// The same two at 500 cm, as --distance 500 fills the top screen's field.
constexpr int kSchool03At500 = 95;
constexpr int kSchool07At500 = 40;
constexpr int kDecimal015 = 114;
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

QByteArray width_of(const Figure& figure) {
    return QByteArray::number(figure.box.width()) + " pixels wide";
}

QImage look_at(const RunningProgram& program) {
    return QGuiApplication::primaryScreen()->grabWindow(program.window().toULongLong()).toImage();
}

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

Figure figure_at(const QImage& look, QPoint centre, int reach) {
    const QRect area(centre - QPoint(reach, reach), QSize(2, 2) * reach);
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

Figure figure_in(const RunningProgram& program) {
    return figure_at(look_at(program), kFigureCentre, kSearchReach);
}

// The figures of a crowded chart around the one in the middle, whose box is given: left, right,
// above and below, each looked for where its middle should be, a side and a half away.
std::vector<Figure> flankers_around(const QImage& look, const QRect& middle) {
    const QPoint centre = middle.center();
    const int across = middle.width() * 3 / 2;
    const int down = middle.height() * 3 / 2;
    const int reach = middle.width() * 3 / 4;
    std::vector<Figure> flankers;
    for (const QPoint step : {QPoint(-across, 0), QPoint(across, 0), QPoint(0, -down), QPoint(0, down)}) {
        flankers.push_back(figure_at(look, centre + step, reach));
    }
    return flankers;
}

// The gaps between the middle figure's box and its flankers' boxes, in the order of flankers_around.
std::vector<int> gaps_around(const QRect& middle, const std::vector<Figure>& flankers) {
    return {middle.left() - flankers[0].box.right() - 1, flankers[1].box.left() - middle.right() - 1,
            middle.top() - flankers[2].box.bottom() - 1, flankers[3].box.top() - middle.bottom() - 1};
}

// Whether four figures of the middle one's shape and size stand around it, half its side away;
// the reason when not.
QByteArray crowding_problem(const QImage& look, const Figure& middle) {
    const std::vector<Figure> flankers = flankers_around(look, middle.box);
    const std::vector<int> gaps = gaps_around(middle.box, flankers);
    const int half_side = (middle.box.width() + 1) / 2;
    // A ring's gap also takes the outermost pixels of its side, which moves the edge read there.
    const int gap_slack = middle.shape == Shape::ring ? 2 * kSlack : kSlack;
    for (std::size_t i = 0; i < flankers.size(); ++i) {
        const Figure& flanker = flankers[i];
        if (flanker.shape != middle.shape || flanker.opening < 0 ||
            qAbs(flanker.box.width() - middle.box.width()) > kSlack ||
            qAbs(flanker.box.height() - middle.box.height()) > kSlack ||
            qAbs(gaps[i] - half_side) > gap_slack) {
            return "flanker " + QByteArray::number(qsizetype(i)) + ": " + width_of(flanker) + ", a gap of " +
                   QByteArray::number(gaps[i]) + " beside a figure " + width_of(middle);
        }
    }
    return {};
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

// Form4's result, the grade on its cyan ground (Label4), in view.
bool result_shown(const RunningProgram& program) {
    const QImage look =
        QGuiApplication::primaryScreen()->grabWindow(program.window().toULongLong()).toImage();
    constexpr QRect kGrade{808, 176, 169, 25};  // 12120, 2640, 2535 by 375 twips
    return !colour_bounds(look, QColor(128, 255, 255), 8, kGrade).isEmpty();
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
        QTest::newRow("--decimal") << QStringList{u"--decimal"_s} << int(Shape::ring) << kLevel1 << true;
        QTest::newRow("--decimal --optotype e")
            << QStringList{u"--decimal"_s, u"--optotype"_s, u"e"_s} << int(Shape::e) << kLevel1 << false;
        QTest::newRow("--subpixel --decimal, the menu's entry")
            << QStringList{u"--subpixel"_s, u"--decimal"_s} << int(Shape::ring) << kLevel1 << true;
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

    // With --crowded the figure in the middle is the one the chart would show alone, among four of
    // its kind and size; one size smaller after "V", so that none is cut at the window's top.
    void manualModeShowsTheCrowdedChart_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::newRow("--crowded") << QStringList{u"--crowded"_s} << int(Shape::e) << kLevel2;
        QTest::newRow("--crowded --optotype landolt")
            << QStringList{u"--crowded"_s, u"--optotype"_s, u"landolt"_s} << int(Shape::ring) << kLevel2;
        QTest::newRow("--crowded --screening")
            << QStringList{u"--crowded"_s, u"--screening"_s} << int(Shape::ring) << kSchool07;
    }

    void manualModeShowsTheCrowdedChart() {
        QFETCH(QStringList, options);
        QFETCH(int, shape);
        QFETCH(int, width);
        OpenProgram run(options, form1::kManualMode, u"Form2"_s);
        QVERIFY(run.opened);
        run.program.click(form2::kSmaller);
        const auto middle = [&] { return figure_at(look_at(run.program), kFigureCentre, width * 3 / 4); };
        QTRY_VERIFY(middle().shape == Shape(shape) && qAbs(middle().box.width() - width) <= kSlack);
        QTRY_COMPARE(crowding_problem(look_at(run.program), middle()), QByteArray());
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
        QTest::newRow("--screening from 500 cm")
            << QStringList{u"--screening"_s, u"--distance"_s, u"500"_s, u"--vertical"_s, u"61"_s} << false
            << false << 3 << kSchool03At500 << kSchool07At500;
        QTest::newRow("--screening --descending, three right")
            << QStringList{u"--screening"_s, u"--descending"_s} << false << false << 0 << kSchool10
            << kSchool10;
        // Only the middle figure is answered, whatever the flankers show.
        QTest::newRow("--crowded --mirror")
            << mirror + QStringList{u"--crowded"_s} << true << false << 2 << kLevel1 << kLevel2;
        QTest::newRow("--decimal, two right from 0.1 to 0.15")
            << QStringList{u"--decimal"_s} << false << false << 2 << kLevel1 << kDecimal015;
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
        // At level 1 the flankers reach beneath the title row's buttons and past the window's bottom.
        if (options.contains(u"--crowded"_s)) {
            QTRY_COMPARE(crowding_problem(look_at(run.program), figure_of(run.program)), QByteArray());
        }
    }

    // The number pad's Enter lies beside its 0 ("？"): during a test it does nothing, though ｐｒｉｎｔ
    // has the focus; in the result state it starts the next test, as a presenter's Page Down does.
    void remeasureKeysStartTheNextTestOnlyFromTheResult_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("the number pad's Enter") << u"KP_Enter"_s;
        QTest::newRow("Page Down") << u"Next"_s;
    }

    void remeasureKeysStartTheNextTestOnlyFromTheResult() {
        QFETCH(QString, key);
        OpenProgram run({u"--screening"_s}, form1::kMeasurementMode, u"Form4"_s);
        QVERIFY(run.opened);
        QTRY_VERIFY(figure_of(run.program).opening >= 0);
        const QStringList windows = run.program.shownWindows();
        const Figure first = figure_of(run.program);
        run.program.pressKeys({key});
        // Longer than the answer delay and a print's notice at the button.
        QTest::qWait(1000);
        QCOMPARE(figure_of(run.program), first);
        QCOMPARE(run.program.shownWindows(), windows);
        QVERIFY(!result_shown(run.program));

        // Two "？" at 0.3 grade D; the last figure stays beside the result.
        run.program.pressKeys({u"KP_0"_s});
        QTRY_VERIFY(figure_of(run.program) != first);
        run.program.pressKeys({u"KP_0"_s});
        QTRY_VERIFY(result_shown(run.program));
        const Figure last = figure_of(run.program);
        run.program.pressKeys({key});
        QTRY_VERIFY(!result_shown(run.program));
        const Figure next = figure_of(run.program);
        QVERIFY(next.opening >= 0 && next != last);
        QVERIFY2(qAbs(next.box.width() - kSchool03) <= kSlack, width_of(next));
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestProgramChoices)
#include "tst_program_choices.moc"
