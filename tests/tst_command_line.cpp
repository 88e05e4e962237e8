#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/command_line.h"

using namespace Qt::StringLiterals;

namespace tivorel {

char* toString(const RunSetup& run) {
    const QByteArray optotype = run.optotype == Optotype::tumbling_e ? "E" : "ring";
    const QByteArray chart = run.chart == kLogmarChart              ? "logMAR chart"
                             : run.chart == kSchoolScreening        ? "school screening"
                             : run.chart == kSchoolScreeningTopDown ? "school screening from 1.0 down"
                             : run.chart == kDecimalChart           ? "decimal chart"
                                                                    : "another chart";
    const CalibrationTexts& typed = run.calibration;
    const QByteArray calibration = QByteArray::fromStdString(
        ", calibration \"" + typed.distance + "\" \"" + typed.vertical + "\" \"" + typed.horizontal + "\"");
    return qstrdup(optotype + ", " + chart + (run.mirrored ? ", mirrored" : "") +
                   (run.crowding == Crowding::crowded ? ", crowded" : "") +
                   (run.edges == EdgeRule::subpixel ? ", sub-pixel edges" : "") +
                   (run.records ? ", records in \"" + run.records->file.toUtf8() + '"' : QByteArray()) +
                   calibration);
}

// What the command line makes of the run's value, read without a display: each option alone and
// every pair of them, in both orders, gives the run that the options make one after the other.
namespace testing {
namespace {

// One option of the run's value, as typed, and what it makes of the run. The table's order is the
// order the options take effect in, whatever their order on the command line.
struct RunOption {
    QString typed;
    std::function<void(RunSetup&)> sets;
    // The options it cannot be used with: the command line is refused.
    QStringList refused_with{};
};

const RunOption kRunOptions[] = {
    {u"--screening"_s,
     [](RunSetup& run) {
         run.chart = kSchoolScreening;
         // The school's charts show the Landolt ring, unless an --optotype below says otherwise.
         run.optotype = Optotype::landolt_ring;
     }},
    {u"--screening --descending"_s,
     [](RunSetup& run) {
         run.chart = kSchoolScreeningTopDown;
         run.optotype = Optotype::landolt_ring;
     }},
    {u"--decimal"_s,
     [](RunSetup& run) {
         run.chart = kDecimalChart;
         run.optotype = Optotype::landolt_ring;
     },
     {u"--screening"_s, u"--screening --descending"_s}},
    {u"--optotype e"_s, [](RunSetup& run) { run.optotype = Optotype::tumbling_e; }},
    {u"--optotype landolt"_s, [](RunSetup& run) { run.optotype = Optotype::landolt_ring; }},
    {u"--mirror"_s, [](RunSetup& run) { run.mirrored = true; }},
    {u"--crowded"_s, [](RunSetup& run) { run.crowding = Crowding::crowded; }},
    // The sheet is asked for once the windows open.
    {u"--record"_s, [](RunSetup& run) { run.records = RecordSetup{}; }},
    {u"--subpixel"_s, [](RunSetup& run) { run.edges = EdgeRule::subpixel; }},
    {u"--distance 500"_s, [](RunSetup& run) { run.calibration.distance = "500"; }},
    {u"--vertical 58.5"_s, [](RunSetup& run) { run.calibration.vertical = "58.5"; }},
    {u"--horizontal 57"_s, [](RunSetup& run) { run.calibration.horizontal = "57"; }},
};
constexpr int kNone = -1;

const RunOption& option(int row) {
    return kRunOptions[row];
}

QString option_name(int row) {
    return option(row).typed.section(u' ', 0, 0);
}

bool refused_together(int first, int second) {
    return option(first).refused_with.contains(option(second).typed) ||
           option(second).refused_with.contains(option(first).typed);
}

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void theRunIsWhatItsOptionsMake_data() {
        QTest::addColumn<int>("typed_first");
        QTest::addColumn<int>("typed_second");
        const int rows = static_cast<int>(std::size(kRunOptions));
        QTest::newRow("no option") << kNone << kNone;
        for (int first = 0; first < rows; ++first) {
            QTest::addRow("%s", qPrintable(option(first).typed)) << first << kNone;
            for (int second = 0; second < rows; ++second) {
                // The same option twice is not a pair: the last value given counts.
                if (option_name(first) != option_name(second)) {
                    QTest::addRow("%s %s", qPrintable(option(first).typed), qPrintable(option(second).typed))
                        << first << second;
                }
            }
        }
    }

    void theRunIsWhatItsOptionsMake() {
        QFETCH(int, typed_first);
        QFETCH(int, typed_second);
        QStringList arguments{u"tivorel"_s};
        for (const int row : {typed_first, typed_second}) {
            if (row != kNone) {
                arguments << option(row).typed.split(u' ');
            }
        }
        const CommandLineRequest request = read_command_line(arguments);
        if (typed_second != kNone && refused_together(typed_first, typed_second)) {
            QCOMPARE(request.exit_status.value_or(0), 2);
            return;
        }
        QVERIFY(!request.exit_status.has_value());
        RunSetup expected;
        // In the table's order, kNone first.
        for (const int row : {std::min(typed_first, typed_second), std::max(typed_first, typed_second)}) {
            if (row != kNone) {
                option(row).sets(expected);
            }
        }
        QCOMPARE(request.run, expected);
    }
};

}  // namespace
}  // namespace testing
}  // namespace tivorel

QTEST_GUILESS_MAIN(tivorel::testing::TestCommandLine)
#include "tst_command_line.moc"
