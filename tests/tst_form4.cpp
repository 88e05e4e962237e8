#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <string>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "assets/answer_picture.h"
#include "core/reliability.h"
#include "core/screening.h"
#include "tests/figure_reading.h"
#include "tests/form4_test_support.h"
#include "tests/test_printer.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr QRgb kPink = 0xffffc0c0;

// The middle of a widget's box in the window, in pixels with halves.
QPointF middle(const QWidget& form4, const std::string& name) {
    return QRectF(widget(form4, name).geometry()).center();
}

using FigureReader = int (*)(const QImage&, const QRect&);

FigureReader reader_of(Optotype optotype) {
    return optotype == Optotype::landolt_ring ? gap_seen : opening_seen;
}

// The answer button whose picture opens the way given, as the person sees the pad.
QString button_showing(const QWidget& form4, int opening, FigureReader read = opening_seen) {
    for (const char* name : {"Command4", "Command5", "Command6", "Command7"}) {
        const QImage look = widget(form4, name).grab().toImage();
        if (read(look, look.rect()) == opening) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

// What the person met in one measurement read from the screen: each presentation's level, the way
// its figure opened, where it stood on the screen, the beeps and the result; and the look of the
// window at the end.
struct MeasurementSeen {
    QList<int> levels;
    QList<int> openings;
    QList<QRect> figures;
    int beeps = 0;
    QString logmar;
    QString decimal;
    QImage last_look;
};

// Reads `correct` figures right from the screen, answering on the button whose picture opens the
// same way, then presses "？" twice.
MeasurementSeen measure_reading_the_screen(Optotype optotype, int correct) {
    MeasurementSeen seen;
    Form4Run run;
    run.optotype = optotype;
    OpenForm4 form4(run);
    if (!QTest::qWaitForWindowExposed(&form4.window)) {
        return seen;
    }
    const FigureReader read = reader_of(optotype);
    for (int i = 0; i < correct + 2 && in_test_state(form4); ++i) {
        const QImage look = form4.window.grab().toImage();
        const QRect area = widget(form4, image_name(shown_image(form4))).geometry();
        seen.levels << level(form4);
        seen.openings << read(look, area);
        seen.figures << colour_bounds(look, QColor(kBlack), 96, area);
        const QString button =
            i < correct ? button_showing(form4, seen.openings.back(), read) : u"Command8"_s;
        if (button.isEmpty() || !click(form4, button.toStdString())) {
            return seen;
        }
        run.clock.run_for(kAnswerDelayMs);
    }
    seen.beeps = run.bell.rings;
    if (in_result_state(form4)) {
        seen.logmar = text_of(form4, "Label4");
        seen.decimal = text_of(form4, "Label5");
    }
    seen.last_look = form4.window.grab().toImage();
    return seen;
}

}  // namespace
}  // namespace tivorel::testing

Q_DECLARE_METATYPE(tivorel::StaircaseCounters)
Q_DECLARE_METATYPE(tivorel::testing::TestPrinter::Kind)

namespace tivorel::testing {

class TestForm4 : public ScreenTest {
    Q_OBJECT

private slots:
    void init() { QToolTip::hideText(); }

    void opensWithATestAtLevel1();
    void scriptedAnswersEndAsTheStaircaseSays_data();
    void scriptedAnswersEndAsTheStaircaseSays();
    void answersReadFromTheScreenEndAsTheStaircaseSays_data();
    void answersReadFromTheScreenEndAsTheStaircaseSays();
    void landoltRingMeasuresAsTheE();
    void answerTakesEffectOneDelayAfterThePress();
    void pressesBeforeTheTickCountAgainstTheSameE();
    void correctAndWrongWithinTheDelayBothCount_data();
    void correctAndWrongWithinTheDelayBothCount();
    void pendingTickAfterTheEndPresentsBesideTheResult_data();
    void pendingTickAfterTheEndPresentsBesideTheResult();
    void remeasureStartsAFreshTest();
    void resultsComeAsOftenAsTheExactChainSays();
    void screeningGradesComeAsOftenAsTheExactChainSays();
    void screeningEndsInEachGrade_data();
    void screeningEndsInEachGrade();
    void topDownScreeningEndsInEachGrade_data();
    void topDownScreeningEndsInEachGrade();
    void screeningShowsEachDirectionOnceALine_data();
    void screeningShowsEachDirectionOnceALine();
    void decimalChartEndsInItsResults_data();
    void decimalChartEndsInItsResults();
    void distanceDisplayIsRefreshedByEveryPresentation();
    void resultReadsALongDistanceFromItsFirstDigit_data();
    void resultReadsALongDistanceFromItsFirstDigit();
    void closingDiscardsAPendingAnswer_data();
    void closingDiscardsAPendingAnswer();
    void windowTimersTickOnceAfterTheDelay();
    void answerPadIsADiamondOnItsPanel();
    void answerPicturesShowTheWholeEUnscaled();
    void controlsKeepTheirPlacesWhenResized();
    void tabOrderSkipsHiddenControls_data();
    void tabOrderSkipsHiddenControls();
    void enterAndSpaceActOnTheFocusedButton();
    void keyboardAnswersLeaveTheFocusOnPrintAtTheEnd();
    void switchingModesWithAnswersPendingEndsOnTheTopScreen();
    void hardCopyIsTheWindowFittedOnOnePage();
    void hardCopyShowsTheRing_data();
    void hardCopyShowsTheRing();
    void printingThatDoesNotHappenChangesNothing_data();
    void printingThatDoesNotHappenChangesNothing();
    void timeInThePrintDialogDoesNotCountAgainstTheDeadline();
};

void TestForm4::opensWithATestAtLevel1() {
    Form4Run run;
    run.fields.counters = {0, 2};  // as a test ended earlier in the run left them
    run.calibration.distance = "450";
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));

    QCOMPARE(form4.window.windowTitle(), u"Form4"_s);
    QCOMPARE(form4.window.size(), QSize(1038, 665));  // 15570 x 9975 twips
    QCOMPARE(level(form4), 1);
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 0}));
    QVERIFY(in_test_state(form4));
    QCOMPARE(run.bell.rings, 1);
    // The first E of the run is not the upward one, which counts as shown before.
    QVERIFY(shown_image(form4) > 0);
    QCOMPARE(text_of(form4, "Text1"), u"450"_s);
}

void TestForm4::scriptedAnswersEndAsTheStaircaseSays_data() {
    QTest::addColumn<QString>("script");  // C correct, W another direction, ? the "？" button
    QTest::addColumn<int>("level");
    QTest::addColumn<StaircaseCounters>("counters");
    QTest::addColumn<QString>("logmar");  // empty: the test goes on
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("beeps");

    const QString all_levels = u"C"_s.repeated(20);
    QTest::newRow("22 correct from the start") << all_levels + u"CC"_s << 11 << StaircaseCounters{2, 0}
                                               << u"logMAR 0.0以下"_s << u"小数視力 1.0以上"_s << 22;
    QTest::newRow("？ twice at level 1")
        << u"??"_s << 1 << StaircaseCounters{0, 2} << u"logMAR 1.0超"_s << u"小数視力 0.1未満"_s << 2;
    QTest::newRow("？ and a wrong direction at level 1")
        << u"?W"_s << 1 << StaircaseCounters{0, 2} << u"logMAR 1.0超"_s << u"小数視力 0.1未満"_s << 2;
    QTest::newRow("two wrong at level 2")
        << u"CCWW"_s << 2 << StaircaseCounters{0, 2} << u"logMAR 1.0"_s << u"（小数視力 0.10）"_s << 4;
    QTest::newRow("two wrong at level 9") << u"C"_s.repeated(16) + u"WW"_s << 9 << StaircaseCounters{0, 2}
                                          << u"logMAR 0.3"_s << u"（小数視力 0.50）"_s << 18;
    QTest::newRow("two wrong at level 11") << all_levels + u"W?"_s << 11 << StaircaseCounters{0, 2}
                                           << u"logMAR 0.1"_s << u"（小数視力 0.79）"_s << 22;
    QTest::newRow("alternating answers never end")
        << u"CWCWCWCW"_s << 1 << StaircaseCounters{0, 1} << QString() << QString() << 9;
    QTest::newRow("a wrong answer between resets the correct count")
        << u"CWC"_s << 1 << StaircaseCounters{1, 0} << QString() << QString() << 4;
    QTest::newRow("an earlier wrong answer is forgotten")
        << u"WCC"_s << 2 << StaircaseCounters{0, 0} << QString() << QString() << 4;
}

void TestForm4::scriptedAnswersEndAsTheStaircaseSays() {
    QFETCH(QString, script);
    QFETCH(int, level);
    QFETCH(StaircaseCounters, counters);
    QFETCH(QString, logmar);
    QFETCH(QString, decimal);
    QFETCH(int, beeps);

    Form4Run run;
    OpenForm4 form4(run);
    std::map<int, float> e_width_at_level{{1, shown_optotype(form4).twips_width()}};
    for (const QChar answer : script) {
        const int before = shown_image(form4);
        const int beeps_before = run.bell.rings;
        QVERIFY(press(form4, answer.toLatin1()));
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(shown_image(form4) >= 0, true);
        if (run.bell.rings > beeps_before) {
            QVERIFY(shown_image(form4) != before);  // a new E never opens as the one before
            e_width_at_level.try_emplace(tivorel::testing::level(form4), shown_optotype(form4).twips_width());
        }
    }

    QCOMPARE(tivorel::testing::level(form4), level);
    QCOMPARE(run.fields.counters, counters);
    QCOMPARE(run.bell.rings, beeps);
    if (logmar.isEmpty()) {
        QVERIFY(in_test_state(form4));
        return;
    }
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), logmar);
    QCOMPARE(text_of(form4, "Label5"), decimal);
    QCOMPARE(text_of(form4, "Text1"), u"300"_s);
    // The E presented last stays, at the size of the level where the test ended.
    QVERIFY(shown_image(form4) >= 0);
    QCOMPARE(shown_optotype(form4).twips_width(), e_width_at_level.at(level));
    if (level > 1) {
        QVERIFY(shown_optotype(form4).twips_width() < e_width_at_level.at(level - 1));
    }
}

void TestForm4::answersReadFromTheScreenEndAsTheStaircaseSays_data() {
    QTest::addColumn<int>("turn");  // how far the person turns what they see: 0 reads it right
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("logmar");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("every E read right") << 0 << 22 << u"logMAR 0.0以下"_s << u"小数視力 1.0以上"_s;
    QTest::newRow("every E read upside down") << 2 << 2 << u"logMAR 1.0超"_s << u"小数視力 0.1未満"_s;
}

// The person looks at the E on the screen and presses the button whose picture opens the same way.
void TestForm4::answersReadFromTheScreenEndAsTheStaircaseSays() {
    QFETCH(int, turn);
    QFETCH(int, answers);
    QFETCH(QString, logmar);
    QFETCH(QString, decimal);

    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    for (int i = 0; i < answers; ++i) {
        QVERIFY(in_test_state(form4));
        const QImage look = form4.window.grab().toImage();
        const int seen = opening_seen(look, widget(form4, image_name(shown_image(form4))).geometry());
        QVERIFY2(seen >= 0, qPrintable(u"no E to read at answer %1"_s.arg(i + 1)));
        const QString button = button_showing(form4, (seen + turn) % kOrientationCount);
        QVERIFY(!button.isEmpty());
        QVERIFY(click(form4, button.toStdString()));
        run.clock.run_for(kAnswerDelayMs);
    }
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), logmar);
    QCOMPARE(text_of(form4, "Label5"), decimal);
}

// With the ring the person answers its gap on a pad of rings, and meets the same presentations,
// in the same places and sizes, with the same beeps and the same result as with the E.
void TestForm4::landoltRingMeasuresAsTheE() {
    const MeasurementSeen e = measure_reading_the_screen(Optotype::tumbling_e, 12);
    const MeasurementSeen ring = measure_reading_the_screen(Optotype::landolt_ring, 12);

    QVERIFY2(!ring.openings.isEmpty() && !ring.openings.contains(-1), "a ring that cannot be read");
    QCOMPARE(ring.levels, (QList<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    QCOMPARE(ring.levels, e.levels);
    QCOMPARE(ring.openings, e.openings);
    QCOMPARE(ring.beeps, e.beeps);
    QCOMPARE(ring.logmar, u"logMAR 0.5"_s);
    QCOMPARE(ring.decimal, u"（小数視力 0.32）"_s);
    QCOMPARE(ring.logmar, e.logmar);
    QCOMPARE(ring.decimal, e.decimal);
    // The ring fills the E's box: within it, and as wide as it across the gap's direction.
    for (qsizetype i = 0; i < ring.figures.size(); ++i) {
        const QRect& ring_box = ring.figures[i];
        const QRect& e_box = e.figures[i];
        const bool gap_up_or_down = ring.openings[i] == kUp || ring.openings[i] == kDown;
        const int across =
            gap_up_or_down ? ring_box.width() - e_box.width() : ring_box.height() - e_box.height();
        QVERIFY2(e_box.adjusted(-1, -1, 1, 1).contains(ring_box) && std::abs(across) <= 1,
                 qPrintable(u"presentation %1: the ring at %2, the E at %3"_s.arg(i + 1).arg(
                     describe(ring_box), describe(e_box))));
    }
    // Everything but the figures is the same window.
    QCOMPARE(ring.last_look.size(), e.last_look.size());
    const QRect figure = ring.figures.back().united(e.figures.back());
    int differing = 0;
    for (int y = 0; y < e.last_look.height(); ++y) {
        for (int x = 0; x < e.last_look.width(); ++x) {
            differing +=
                !figure.contains(x, y) && ring.last_look.pixel(x, y) != e.last_look.pixel(x, y) ? 1 : 0;
        }
    }
    QCOMPARE(differing, 0);
}

void TestForm4::answerTakesEffectOneDelayAfterThePress() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(press(form4, 'C'));
    run.clock.run_for(kAnswerDelayMs - 1);
    QCOMPARE(run.bell.rings, 1);
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 0}));
    run.clock.run_for(1);
    QCOMPARE(run.bell.rings, 2);
    QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));
}

void TestForm4::pressesBeforeTheTickCountAgainstTheSameE() {
    Form4Run run;
    OpenForm4 form4(run);
    const int e = shown_image(form4);
    // Three presses of the right direction, the last 60 ms after the first, all while the first E
    // stands.
    QVERIFY(press(form4, 'C'));
    QVERIFY(press(form4, 'C'));
    run.clock.run_for(60);
    QVERIFY(press(form4, 'C'));
    QCOMPARE(shown_image(form4), e);
    run.clock.run_for(kAnswerDelayMs - 60);
    // The correct presses became one answer at the first press's tick; the second press did not
    // postpone it.
    QCOMPARE(run.bell.rings, 2);
    QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));
    run.clock.run_for(kAnswerDelayMs);
    QCOMPARE(run.bell.rings, 2);
}

void TestForm4::correctAndWrongWithinTheDelayBothCount_data() {
    QTest::addColumn<QString>("before");   // answers that took effect already
    QTest::addColumn<QString>("presses");  // two presses 40 ms apart, judged against one E
    QTest::addColumn<int>("level_after_first");
    QTest::addColumn<StaircaseCounters>("after_first");
    QTest::addColumn<int>("level_after_second");
    QTest::addColumn<StaircaseCounters>("after_second");

    QTest::newRow("correct then wrong, one correct counted before")
        << u"C"_s << u"CW"_s << 2 << StaircaseCounters{0, 0} << 2 << StaircaseCounters{0, 1};
    QTest::newRow("wrong then correct, one correct counted before")
        << u"C"_s << u"WC"_s << 1 << StaircaseCounters{0, 1} << 1 << StaircaseCounters{1, 0};
    QTest::newRow("？ then correct at the start")
        << QString() << u"?C"_s << 1 << StaircaseCounters{0, 1} << 1 << StaircaseCounters{1, 0};
}

void TestForm4::correctAndWrongWithinTheDelayBothCount() {
    QFETCH(QString, before);
    QFETCH(QString, presses);
    QFETCH(int, level_after_first);
    QFETCH(StaircaseCounters, after_first);
    QFETCH(int, level_after_second);
    QFETCH(StaircaseCounters, after_second);

    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, before));
    const int beeps = run.bell.rings;
    QVERIFY(press(form4, presses[0].toLatin1()));
    run.clock.run_for(40);
    QVERIFY(press(form4, presses[1].toLatin1()));

    run.clock.run_for(kAnswerDelayMs - 40);
    QCOMPARE(level(form4), level_after_first);
    QCOMPARE(run.fields.counters, after_first);
    QCOMPARE(run.bell.rings, beeps + 1);
    run.clock.run_for(40);
    QCOMPARE(level(form4), level_after_second);
    QCOMPARE(run.fields.counters, after_second);
    QCOMPARE(run.bell.rings, beeps + 2);
    QVERIFY(in_test_state(form4));
}

void TestForm4::pendingTickAfterTheEndPresentsBesideTheResult_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("presses");  // the ending answer, then one of the other kind 30 ms later
    QTest::addColumn<int>("level");
    QTest::addColumn<StaircaseCounters>("counters");
    QTest::addColumn<QString>("logmar");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("correct pending after two wrong at level 1")
        << u"W"_s << u"WC"_s << 1 << StaircaseCounters{1, 0} << u"logMAR 1.0超"_s << u"小数視力 0.1未満"_s;
    QTest::newRow("correct pending after ？ ends at level 3")
        << u"CCCCW"_s << u"?C"_s << 3 << StaircaseCounters{1, 0} << u"logMAR 0.9"_s << u"（小数視力 0.13）"_s;
    QTest::newRow("？ pending after two correct at level 11")
        << u"C"_s.repeated(21) << u"C?"_s << 11 << StaircaseCounters{0, 1} << u"logMAR 0.0以下"_s
        << u"小数視力 1.0以上"_s;
}

void TestForm4::pendingTickAfterTheEndPresentsBesideTheResult() {
    QFETCH(QString, before);
    QFETCH(QString, presses);
    QFETCH(int, level);
    QFETCH(StaircaseCounters, counters);
    QFETCH(QString, logmar);
    QFETCH(QString, decimal);

    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, before));
    QVERIFY(press(form4, presses[0].toLatin1()));
    run.clock.run_for(30);
    QVERIFY(press(form4, presses[1].toLatin1()));
    run.clock.run_for(kAnswerDelayMs - 30);
    QVERIFY(in_result_state(form4));
    const int last_e = shown_image(form4);
    const int beeps = run.bell.rings;

    run.clock.run_for(30);
    QCOMPARE(run.bell.rings, beeps + 1);
    QVERIFY(shown_image(form4) >= 0);
    QVERIFY(shown_image(form4) != last_e);
    QCOMPARE(tivorel::testing::level(form4), level);
    QCOMPARE(run.fields.counters, counters);
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), logmar);
    QCOMPARE(text_of(form4, "Label5"), decimal);

    // 再測定 works as always.
    QVERIFY(click(form4, "Command9"));
    QVERIFY(in_test_state(form4));
    QCOMPARE(tivorel::testing::level(form4), 1);
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 0}));
}

void TestForm4::remeasureStartsAFreshTest() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, u"CCCCWW"_s));
    QVERIFY(in_result_state(form4));
    const int last_e = shown_image(form4);
    const int beeps = run.bell.rings;

    QVERIFY(click(form4, "Command9"));
    QVERIFY(in_test_state(form4));
    QCOMPARE(level(form4), 1);
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 0}));
    QCOMPARE(run.bell.rings, beeps + 1);
    QVERIFY(shown_image(form4) >= 0);
    QVERIFY(shown_image(form4) != last_e);
    // The old result is hidden, not wiped; the next result writes over it.
    QCOMPARE(text_of(form4, "Label4"), u"logMAR 0.9"_s);

    QVERIFY(answer(run, form4, u"??"_s));
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), u"logMAR 1.0超"_s);
}

// The window's own staircase, answered by a model observer run after run with 再測定, ends at each
// result as often as the reliability report's exact chain says, within sampling error: the chain
// and the window cannot drift apart.
// Many measurements in which each answer at a level is right with that level's chance (level 1
// first), whatever came before; how often each result (Label4) came.
std::map<QString, int> results_of_many_runs(const Chart& chart, std::span<const double> chances, int runs) {
    Form4Run run;
    run.chart = chart;
    OpenForm4 form4(run);
    std::mt19937_64 draws(kSeed);
    const auto uniform = [&draws] { return static_cast<double>(draws() >> 11) * 0x1.0p-53; };
    std::map<QString, int> seen;
    for (int test = 0; test < runs; ++test) {
        for (int answers = 0; widget(form4, "Command9").isHidden(); ++answers) {
            if (answers >= 10000) {
                return {};  // a test that does not end
            }
            const double right = chances[static_cast<std::size_t>(level(form4) - 1)];
            // A wrong answer is another direction or "？", as it comes.
            const char answer = uniform() < right ? 'C' : uniform() < 0.5 ? 'W' : '?';
            if (!press(form4, answer)) {
                return {};
            }
            run.clock.run_for(kAnswerDelayMs);
        }
        ++seen[text_of(form4, "Label4")];
        if (!click(form4, "Command9")) {
            return {};
        }
    }
    return seen;
}

// Pearson's chi-square of the results seen against the counts expected; infinite for a result
// that was not expected at all.
double chi_square(const std::map<QString, double>& expected_count, std::map<QString, int> seen) {
    double sum = 0;
    for (const auto& [text, expected] : expected_count) {
        const double difference = seen[text] - expected;
        sum += difference * difference / expected;
    }
    return seen.size() == expected_count.size() ? sum : std::numeric_limits<double>::infinity();
}

void TestForm4::resultsComeAsOftenAsTheExactChainSays() {
    // A flat psychometric function, so that every result from "logMAR 1.0超" to "logMAR 0.0以下"
    // comes up often: each is expected at least 300 times in 8000 runs.
    const CorrectChances chances = chances_of({.threshold = 0.3, .spread = 1.0, .lapse = 0});
    constexpr int kRuns = 8000;
    std::map<QString, double> expected_count;
    for (const ResultChance& result : result_distribution(chances)) {
        const std::string text = result_texts(result.end.level, result.end.ending).logmar;
        expected_count[QString::fromStdString(text)] += result.probability * kRuns;
    }
    QCOMPARE(expected_count.size(), std::size_t{12});
    const double found = chi_square(expected_count, results_of_many_runs(kLogmarChart, chances, kRuns));
    // Pearson's chi-square with 11 degrees of freedom exceeds 31.26 by chance once in a thousand
    // seeds; a chain or a window that moved a rule shifts whole results and lands far above.
    QVERIFY2(found < 31.26, qPrintable(u"chi-square %1"_s.arg(found)));
}

// The school's screening through the window: each grade as often as the school's exact chain says.
void TestForm4::screeningGradesComeAsOftenAsTheExactChainSays() {
    // Each line seen a little worse than the one before, so that every grade comes up often.
    const std::array<double, 3> chances{0.85, 0.7, 0.55};
    constexpr int kRuns = 4000;
    std::map<QString, double> expected_count;
    for (const EndChance& end : end_distribution(kSchoolScreening, chances)) {
        expected_count[QString::fromStdString(grade_texts(grade_of(end.end)).logmar)] +=
            end.probability * kRuns;
    }
    QCOMPARE(expected_count.size(), std::size_t{4});
    const double found = chi_square(expected_count, results_of_many_runs(kSchoolScreening, chances, kRuns));
    // With 3 degrees of freedom, above 16.27 once in a thousand seeds.
    QVERIFY2(found < 16.27, qPrintable(u"chi-square %1"_s.arg(found)));
}

void TestForm4::screeningEndsInEachGrade_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("range");
    QTest::newRow("A") << u"CCCCWCCWCCC"_s << u"判定 A"_s << u"（小数視力 1.0以上）"_s;
    QTest::newRow("B") << u"CCCCCC?W"_s << u"判定 B"_s << u"（小数視力 0.9～0.7）"_s;
    QTest::newRow("C") << u"WCCCCWCW"_s << u"判定 C"_s << u"（小数視力 0.6～0.3）"_s;
    QTest::newRow("D") << u"C??"_s << u"判定 D"_s << u"（小数視力 0.3未満）"_s;
}

void TestForm4::screeningEndsInEachGrade() {
    QFETCH(QString, answers);
    QFETCH(QString, grade);
    QFETCH(QString, range);
    Form4Run run;
    run.chart = kSchoolScreening;
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, answers.chopped(1)));
    QVERIFY(in_test_state(form4));
    QVERIFY(answer(run, form4, answers.right(1)));
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), grade);
    QCOMPARE(text_of(form4, "Label5"), range);
    QCOMPARE(run.bell.rings, answers.size());
}

void TestForm4::topDownScreeningEndsInEachGrade_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QList<int>>("levels");  // the level before each answer
    QTest::addColumn<QString>("grade");
    QTest::newRow("A at once") << u"CCC"_s << QList<int>{3, 3, 3} << u"判定 A"_s;
    QTest::newRow("B") << u"W?CWCC"_s << QList<int>{3, 3, 2, 2, 2, 2} << u"判定 B"_s;
    QTest::newRow("C") << u"CWCWWWCCC"_s << QList<int>{3, 3, 3, 3, 2, 2, 1, 1, 1} << u"判定 C"_s;
    QTest::newRow("D") << u"WWWW?W"_s << QList<int>{3, 3, 2, 2, 1, 1} << u"判定 D"_s;
}

// From 1.0 down through the window: the test opens at 1.0, a passed line ends it and a failed one
// moves to the next larger; 再測定 starts again at 1.0.
void TestForm4::topDownScreeningEndsInEachGrade() {
    QFETCH(QString, answers);
    QFETCH(QList<int>, levels);
    QFETCH(QString, grade);
    Form4Run run;
    run.chart = kSchoolScreeningTopDown;
    OpenForm4 form4(run);
    QList<int> seen;
    for (const QChar answer : answers) {
        QVERIFY(in_test_state(form4));
        seen << level(form4);
        QVERIFY(press(form4, answer.toLatin1()));
        run.clock.run_for(kAnswerDelayMs);
    }
    QCOMPARE(seen, levels);
    QVERIFY(in_result_state(form4));
    QCOMPARE(text_of(form4, "Label4"), grade);
    QVERIFY(click(form4, "Command9"));
    QVERIFY(in_test_state(form4));
    QCOMPARE(level(form4), 3);
    QCOMPARE(run.fields.counters, StaircaseCounters{});
}

void TestForm4::screeningShowsEachDirectionOnceALine_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("top_down");
    QTest::addColumn<QString>("answers");  // 'M' re-measures
    QTest::newRow("up, a wrong answer at each line") << quint64{11} << false << u"WCCCCWCCCCWC"_s;
    QTest::newRow("up, graded C then again") << quint64{12} << false << u"CCCCCWWMCWCC"_s;
    QTest::newRow("down, each line failed at its fourth") << quint64{13} << true << u"CWCWCCWWWCCW"_s;
    QTest::newRow("down, graded A then again") << quint64{14} << true << u"CWCCMWCWWCWCC"_s;
}

// Each line of the screening through the window: the four directions once each, and never the
// same direction twice in a row across a change of line or a re-measure.
void TestForm4::screeningShowsEachDirectionOnceALine() {
    QFETCH(quint64, seed);
    QFETCH(bool, top_down);
    QFETCH(QString, answers);
    Form4Run run;
    run.random = ClockedRandomSource(seed, [] { return std::uint64_t{0}; });
    run.chart = top_down ? kSchoolScreeningTopDown : kSchoolScreening;
    OpenForm4 form4(run);
    QList<QList<int>> lines{{shown_image(form4)}};
    int line_level = level(form4);
    for (const QChar answer : answers) {
        const int beeps = run.bell.rings;
        if (answer == u'M') {
            QVERIFY(click(form4, "Command9"));
        } else {
            QVERIFY(press(form4, answer.toLatin1()));
            run.clock.run_for(kAnswerDelayMs);
        }
        if (run.bell.rings == beeps) {
            continue;  // the test ended
        }
        if (answer == u'M' || level(form4) != line_level) {
            QCOMPARE_NE(shown_image(form4), lines.back().back());
            lines.append(QList<int>{});
            line_level = level(form4);
        }
        QVERIFY2(!lines.back().contains(shown_image(form4)), "a direction twice in a line");
        lines.back() << shown_image(form4);
    }
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QList<int>& line) { return line.size() == 4; }));
}

void TestForm4::decimalChartEndsInItsResults_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("logmar");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("2.0 passed") << u"C"_s.repeated(28) << 14 << u"logMAR -0.30以下"_s
                                << u"小数視力 2.0以上"_s;
    QTest::newRow("2.0 failed") << u"C"_s.repeated(26) + u"CWW"_s << 14 << u"logMAR -0.18"_s
                                << u"（小数視力 1.5）"_s;
    QTest::newRow("1.5 failed") << u"C"_s.repeated(24) + u"??"_s << 13 << u"logMAR -0.08"_s
                                << u"（小数視力 1.2）"_s;
    QTest::newRow("0.2 failed") << u"CCCCWW"_s << 3 << u"logMAR 0.82"_s << u"（小数視力 0.15）"_s;
    QTest::newRow("0.1 failed") << u"W?"_s << 1 << u"logMAR 1.0超"_s << u"小数視力 0.1未満"_s;
}

// The decimal chart's results in the result sentence, each on one line of its box as the label lays it
// out.
void TestForm4::decimalChartEndsInItsResults() {
    QFETCH(QString, answers);
    QFETCH(int, level);
    QFETCH(QString, logmar);
    QFETCH(QString, decimal);
    Form4Run run;
    run.chart = kDecimalChart;
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, answers.chopped(1)));
    QVERIFY(in_test_state(form4));
    QVERIFY(answer(run, form4, answers.right(1)));
    QVERIFY(in_result_state(form4));
    QCOMPARE(tivorel::testing::level(form4), level);
    QCOMPARE(text_of(form4, "Label4"), logmar);
    QCOMPARE(text_of(form4, "Label5"), decimal);
    for (const char* name : {"Label4", "Label5"}) {
        const auto& box = control<QLabel>(form4, name);
        QVERIFY2(box.heightForWidth(box.width()) <= box.height(), name);
    }
}

void TestForm4::distanceDisplayIsRefreshedByEveryPresentation() {
    Form4Run run;
    run.calibration.distance = "300.0";
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, u"??"_s));
    auto& distance = control<QLineEdit>(form4, "Text1");
    QCOMPARE(distance.text(), u"300.0"_s);
    QVERIFY(!distance.isReadOnly());

    distance.setFocus();
    distance.selectAll();
    QTest::keyClicks(&distance, u"750"_s);
    QCOMPARE(distance.text(), u"750"_s);
    QCOMPARE(text_of(form4, "Label4"), u"logMAR 1.0超"_s);  // typing changes only the display

    QVERIFY(click(form4, "Command9"));
    QCOMPARE(distance.text(), u"300.0"_s);
}

void TestForm4::resultReadsALongDistanceFromItsFirstDigit_data() {
    QTest::addColumn<QString>("distance");

    QTest::newRow("three digits") << u"300"_s;
    QTest::newRow("four digits") << u"1500"_s;
    QTest::newRow("full-width, as an input method types it") << u"１５００"_s;
    QTest::newRow("a fraction") << u"1500.5"_s;
}

// The distance display is hidden while the test runs and written at every presentation; when the
// result shows it (and the hard copy prints it) every digit is in view, in a smaller size of the
// designed font when the designed box is too narrow for it.
void TestForm4::resultReadsALongDistanceFromItsFirstDigit() {
    QFETCH(QString, distance);

    Form4Run run;
    run.calibration.distance = distance.toStdString();
    OpenForm4 form4(run);
    QVERIFY(answer(run, form4, u"??"_s));
    QVERIFY(in_result_state(form4));
    auto& shown = control<QLineEdit>(form4, "Text1");
    QCOMPARE(shown.text(), distance);
    QVERIFY(shown.font().pixelSize() <= 21);  // 15.75 points as designed, or less
    QVERIFY(shows_whole_text(shown));
}

void TestForm4::closingDiscardsAPendingAnswer_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pending");

    QTest::newRow("correct answer pending") << u"C"_s << u"C"_s;
    QTest::newRow("ending answer pending") << u"W"_s << u"W"_s;
    QTest::newRow("both answers pending") << u"CC"_s << u"CW"_s;
}

void TestForm4::closingDiscardsAPendingAnswer() {
    QFETCH(QString, before);
    QFETCH(QString, pending);

    Form4Run run;
    int last_e = -1;
    {
        OpenForm4 form4(run);
        QVERIFY(answer(run, form4, before));
        for (const QChar answer : pending) {
            QVERIFY(press(form4, answer.toLatin1()));
        }
        last_e = shown_image(form4);
        const StaircaseCounters counters = run.fields.counters;
        const int beeps = run.bell.rings;
        QVERIFY(form4.window.close());
        run.clock.run_for(10 * kAnswerDelayMs);
        QCOMPARE(run.fields.counters, counters);
        QCOMPARE(run.bell.rings, beeps);
    }

    const int beeps = run.bell.rings;
    OpenForm4 again(run);
    QVERIFY(in_test_state(again));
    QCOMPARE(level(again), 1);
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 0}));
    QCOMPARE(run.bell.rings, beeps + 1);
    QVERIFY(shown_image(again) >= 0);
    QVERIFY(shown_image(again) != last_e);
    run.clock.run_for(10 * kAnswerDelayMs);
    QCOMPARE(run.bell.rings, beeps + 1);
}

void TestForm4::windowTimersTickOnceAfterTheDelay() {
    Form4Run run;
    run.make_timer = make_precise_timer;
    Form4 form4(run.fields, run.context());
    form4.load();
    form4.show();
    auto* timer1 = form4.findChild<QTimer*>(u"Timer1"_s);
    auto* timer2 = form4.findChild<QTimer*>(u"Timer2"_s);
    QVERIFY(timer1 != nullptr && timer2 != nullptr);
    QVERIFY(!timer1->isActive() && !timer2->isActive());
    QSignalSpy correct_ticks(timer1, &QTimer::timeout);
    QSignalSpy wrong_ticks(timer2, &QTimer::timeout);

    QVERIFY(press(form4, 'C'));
    QVERIFY(press(form4, 'W'));
    for (QTimer* timer : {timer1, timer2}) {
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), kAnswerDelayMs);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    }
    QTRY_COMPARE(run.bell.rings, 3);
    QCOMPARE(correct_ticks.count(), 1);
    QCOMPARE(wrong_ticks.count(), 1);
    QVERIFY(!timer1->isActive() && !timer2->isActive());
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 1}));  // the correct answer counted first
}

void TestForm4::answerPadIsADiamondOnItsPanel() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    const QRect up = widget(form4, "Command4").geometry();
    const QRect right = widget(form4, "Command5").geometry();
    const QRect down = widget(form4, "Command6").geometry();
    const QRect left = widget(form4, "Command7").geometry();
    const QRect unsure = widget(form4, "Command8").geometry();

    QCOMPARE(up.left(), down.left());
    QCOMPARE(left.top(), right.top());
    for (const auto& [a, b] : {std::pair{up, left}, {up, right}, {down, left}, {down, right}}) {
        QCOMPARE((a & b).size(), QSize(1, 1));  // neighbours overlap by one pixel at their corners
    }
    QCOMPARE(unsure.top() - up.bottom() - 1, 7);
    QCOMPARE(down.top() - unsure.bottom() - 1, 7);
    QCOMPARE(unsure.left() - left.right() - 1, 7);
    QCOMPARE(right.left() - unsure.right() - 1, 7);
    const QPointF centre = QRectF(up | down | left | right).center();
    for (const char* name : {"Command8", "Command9", "Shape1"}) {
        QCOMPARE(middle(form4, name), centre);
    }

    // The panel shows around the buttons and in the gaps between them, never over them.
    const QImage look = form4.window.grab().toImage();
    const QRect panel = widget(form4, "Shape1").geometry();
    QCOMPARE(look.pixel(panel.left() + 20, panel.top() + 20), kPink);
    QCOMPARE(look.pixel(up.left() - 3, up.bottom() - 3), kPink);
    for (const QRect& button : {up, right, down, left, unsure}) {
        QVERIFY(colour_bounds(look, QColor(kPink), 0, button.adjusted(1, 1, -1, -1)).isEmpty());
    }
}

void TestForm4::answerPicturesShowTheWholeEUnscaled() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
        QWidget& button = widget(form4, answer_button(orientation));
        const QImage look = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = answer_button_picture(static_cast<Orientation>(orientation));
        // The picture's middle on the button's middle: the picture is larger, so it starts outside.
        const QPoint offset((picture.width() - look.width()) / 2, (picture.height() - look.height()) / 2);
        const QRect e = colour_bounds(look, QColor(kBlack), 0, look.rect());
        QCOMPARE(e.size(), QSize(38, 38));
        // Read out by assistive technology instead of the picture.
        const QString names[] = {u"上"_s, u"右"_s, u"下"_s, u"左"_s};
        QCOMPARE(button.accessibleName(), names[orientation]);
        for (int y = e.top() - 1; y <= e.bottom() + 1; ++y) {
            for (int x = e.left() - 1; x <= e.right() + 1; ++x) {
                const bool black_on_button = look.pixel(x, y) == kBlack;
                const bool black_in_picture = picture.pixel(QPoint(x, y) + offset) == kBlack;
                QVERIFY2(
                    black_on_button == black_in_picture,
                    qPrintable(
                        u"%1 at %2,%3"_s.arg(QLatin1StringView(answer_button(orientation))).arg(x).arg(y)));
            }
        }
    }
}

void TestForm4::controlsKeepTheirPlacesWhenResized() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    const QList<QRect> designed = control_places(form4.window);
    for (const QSize size : {QSize(1400, 900), QSize(500, 300)}) {
        form4.window.resize(size);
        QCOMPARE(control_places(form4.window), designed);
    }
    form4.window.showMaximized();
    QCOMPARE(control_places(form4.window), designed);
}

void TestForm4::tabOrderSkipsHiddenControls_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("during the test") << QString()
                                     << QStringList{u"Command8"_s, u"Command7"_s, u"Command6"_s,
                                                    u"Command5"_s, u"Command4"_s, u"Command3"_s,
                                                    u"Command2"_s, u"Command1"_s, u"Command10"_s};
    QTest::newRow("in the result state")
        << u"??"_s << QStringList{u"Text1"_s,    u"Command3"_s, u"Command2"_s,
                                  u"Command1"_s, u"Command9"_s, u"Command10"_s};
}

void TestForm4::tabOrderSkipsHiddenControls() {
    QFETCH(QString, answers);
    QFETCH(QStringList, order);

    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowActive(&form4.window));
    QCOMPARE(QApplication::focusWidget(), &widget(form4, "Command10"));
    QVERIFY(answer(run, form4, answers));
    widget(form4, "Command10").setFocus();
    for (const QString& next : order) {
        QTest::keyClick(form4.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

void TestForm4::enterAndSpaceActOnTheFocusedButton() {
    Form4Run run;
    TestPrinter printer(TestPrinter::Kind::declined, {});
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowActive(&form4.window));

    // The print button has the focus when the window opens.
    QTest::keyClick(form4.window.windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(printer.asked(), 1);
    QTest::keyClick(form4.window.windowHandle(), Qt::Key_Space);
    QTRY_COMPARE(printer.asked(), 2);

    // Enter on an answer button answers; Enter in the distance display clicks nothing.
    widget(form4, answer_button(shown_image(form4))).setFocus();
    QTest::keyClick(form4.window.windowHandle(), Qt::Key_Enter);
    run.clock.run_for(kAnswerDelayMs);
    QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));
    QVERIFY(answer(run, form4, u"??"_s));
    widget(form4, "Text1").setFocus();
    QTest::keyClick(form4.window.windowHandle(), Qt::Key_Return);
    run.clock.run_for(kAnswerDelayMs);
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    QCOMPARE(printer.asked(), 2);
    QVERIFY(in_result_state(form4));
}

void TestForm4::keyboardAnswersLeaveTheFocusOnPrintAtTheEnd() {
    Form4Run run;
    TestPrinter printer(TestPrinter::Kind::declined, {});
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowActive(&form4.window));

    widget(form4, "Command8").setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(form4.window.windowHandle(), Qt::Key_Space);
        run.clock.run_for(kAnswerDelayMs);
    }
    QVERIFY(in_result_state(form4));
    QCOMPARE(QApplication::focusWidget(), &widget(form4, "Command10"));

    // One more press of the same key prints the result instead of ending the program.
    QTest::keyClick(form4.window.windowHandle(), Qt::Key_Space);
    QTRY_COMPARE(printer.asked(), 1);
    QCOMPARE(run.program_ends, 0);
}

void TestForm4::switchingModesWithAnswersPendingEndsOnTheTopScreen() {
    constexpr int kSwitches = 10;
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    QStringList fresh_tests;  // how each opening of Form4 began, or what was wrong with it
    int last_e = -1;
    const auto on_form4 = [&](bool last) {
        return [&, last](QWidget& form4) {
            const bool fresh = in_test_state(form4) && level(form4) == 1 &&
                               run.program.form4_fields().counters == StaircaseCounters{} &&
                               shown_image(form4) >= 0 && shown_image(form4) != last_e;
            fresh_tests << (fresh ? u"fresh"_s : u"not fresh"_s);
            last_e = shown_image(form4);
            QVERIFY(press(form4, 'C'));  // pending while the window closes
            if (last) {
                form4.close();
            } else {
                QVERIFY(click(form4, "Command1"));
            }
        };
    };
    std::vector<ModalScript::Step> steps;
    for (int i = 0; i < kSwitches; ++i) {
        steps.push_back(i % 2 == 0
                            ? ModalScript::Step(on_form4(false))
                            : ModalScript::Step([](QWidget& form2) { QVERIFY(click(form2, "Command1")); }));
    }
    steps.push_back(on_form4(true));
    ModalScript script(std::move(steps));
    QVERIFY(click(run.form1(), "Command2"));

    QVERIFY(script.finished());
    QStringList expected;
    for (int i = 0; i <= kSwitches; ++i) {
        expected << (i % 2 == 0 ? u"Form4"_s : u"Form2"_s);
    }
    QCOMPARE(script.seen(), expected);
    QCOMPARE(fresh_tests, QStringList(kSwitches / 2 + 1, u"fresh"_s));
    QCOMPARE(run.bell.rings, kSwitches + 1);  // one presentation per opening, no answer counted
    QCOMPARE(mode_screens_alive(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(run.form1().isVisible());
    QCOMPARE(run.exits, 0);
    QCOMPARE(run.program.form4_fields().counters, (StaircaseCounters{0, 0}));
}

void TestForm4::hardCopyIsTheWindowFittedOnOnePage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(u"form4.pdf"_s);
    Form4Run run;
    TestPrinter printer(TestPrinter::Kind::pdf_file, pdf);
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    // The result state, with a correct answer given just after the ending one still pending.
    QVERIFY(answer(run, form4, u"CCCCW"_s));
    QVERIFY(press(form4, 'W'));
    run.clock.run_for(30);
    QVERIFY(press(form4, 'C'));
    run.clock.run_for(kAnswerDelayMs - 30);
    QVERIFY(in_result_state(form4));
    widget(form4, "Command10").setFocus();
    const Form4Snapshot before = snapshot(form4, run.fields);

    QVERIFY(click(form4, "Command10"));

    QVERIFY(snapshot(form4, run.fields) == before);
    run.clock.run_for(30);
    QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));  // the pending answer still counts
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    QCOMPARE(printer.asked(), 1);
    run.clock.run_for(kHardCopyTimeoutMs);  // the hard copy has ended by now, one way or another
    QVERIFY(!QToolTip::isVisible());

    constexpr int kDpi = 100;
    QCOMPARE(print_test::pdfPageCount(pdf), 1);
    const QImage page = print_test::rasterisePdf(pdf, kDpi);
    QVERIFY(!page.isNull());
    const PagePlacement placement = fitted_placement(before.look.size(), printer.printable_inches(), kDpi);
    const QString mismatch = page_mismatch(page, before.look, form4, placement);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// The page shows the ring where the window shows it, its gap the same way.
void TestForm4::hardCopyShowsTheRing_data() {
    QTest::addColumn<Crowding>("crowding");
    QTest::newRow("alone") << Crowding::single;
    QTest::newRow("crowded: the flankers too") << Crowding::crowded;
}

void TestForm4::hardCopyShowsTheRing() {
    QFETCH(Crowding, crowding);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(u"form4.pdf"_s);
    Form4Run run;
    run.optotype = Optotype::landolt_ring;
    run.crowding = crowding;
    TestPrinter printer(TestPrinter::Kind::pdf_file, pdf);
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    QVERIFY(answer(run, form4, u"CCWW"_s));
    QVERIFY(in_result_state(form4));
    const QImage look = form4.window.grab().toImage();
    const QRect image_area = widget(form4, image_name(shown_image(form4))).geometry();
    const int gap = gap_seen(look, image_area);
    QVERIFY(gap >= 0);

    QVERIFY(click(form4, "Command10"));
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    run.clock.run_for(kHardCopyTimeoutMs);

    constexpr int kDpi = 100;
    const QImage page = print_test::rasterisePdf(pdf, kDpi);
    QVERIFY(!page.isNull());
    const PagePlacement placement = fitted_placement(look.size(), printer.printable_inches(), kDpi);
    const QString mismatch = page_mismatch(page, look, form4, placement);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(gap_seen(page, placement.map(image_area)), gap);
    if (crowding == Crowding::crowded) {
        for (const char* flanker : {"Flanker(left)", "Flanker(right)", "Flanker(above)", "Flanker(below)"}) {
            const QRect area = widget(form4, flanker).geometry();
            QVERIFY(gap_seen(look, area) >= 0);
            QCOMPARE(gap_seen(page, placement.map(area)), gap_seen(look, area));
        }
    }
}

void TestForm4::printingThatDoesNotHappenChangesNothing_data() {
    QTest::addColumn<TestPrinter::Kind>("kind");
    QTest::addColumn<bool>("told");

    QTest::newRow("the printer cannot begin a page") << TestPrinter::Kind::cannot_begin << true;
    QTest::newRow("the user closes the print dialog") << TestPrinter::Kind::declined << false;
}

void TestForm4::printingThatDoesNotHappenChangesNothing() {
    QFETCH(TestPrinter::Kind, kind);
    QFETCH(bool, told);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Form4Run run;
    TestPrinter printer(kind, folder.filePath(u"no such folder/form4.pdf"_s));
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    QVERIFY(answer(run, form4, u"CCC"_s));
    QVERIFY(press(form4, 'W'));
    widget(form4, "Command10").setFocus();
    const Form4Snapshot before = snapshot(form4, run.fields);
    const QString tool_tip = widget(form4, "Command10").toolTip();

    if (told) {
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    }
    QVERIFY(click(form4, "Command10"));

    QVERIFY(snapshot(form4, run.fields) == before);
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    QCOMPARE(printer.asked(), 1);
    run.clock.run_for(kHardCopyTimeoutMs);  // the hard copy has ended by now, one way or another
    QCOMPARE(widget(form4, "Command10").toolTip(), tool_tip);
    QCOMPARE(QToolTip::isVisible(), told);
    if (told) {
        QCOMPARE(QToolTip::text(), Form4::print_failure_notice());
    }
    QCOMPARE(run.fields.counters, (StaircaseCounters{0, 1}));  // the pending answer still counts
    QCOMPARE(level(form4), 2);
}

// The deadline is for the print system alone: a user who takes longer than it to choose a printer
// gets one dialog, the page, and no failure notice.
void TestForm4::timeInThePrintDialogDoesNotCountAgainstTheDeadline() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(u"form4.pdf"_s);
    Form4Run run;
    TestPrinter printer(TestPrinter::Kind::chosen, pdf);
    printer.while_choosing([&] {
        // In the first dialog only: a second one is the fault itself.
        if (printer.dialogs() == 1) {
            run.clock.run_for(2 * kHardCopyTimeoutMs);
        }
    });
    OpenForm4 form4(run, &printer);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    QVERIFY(answer(run, form4, u"C"_s));

    QVERIFY(click(form4, "Command10"));

    QTRY_VERIFY(printer.dialogs() > 0);
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    run.clock.run_for(kHardCopyTimeoutMs);  // the hard copy has ended by now, one way or another
    QCOMPARE(printer.dialogs(), 1);
    QCOMPARE(printer.asked(), 1);
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(print_test::pdfPageCount(pdf), 1);
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm4)
#include "tst_form4.moc"
