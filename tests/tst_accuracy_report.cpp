#include <cmath>

#include <QTest>

#include "tests/program_on_terminal.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

QStringList report_arguments(const QString& distance, const QString& vertical, const QString& horizontal) {
    return {QStringLiteral("--accuracy"),
            QStringLiteral("--distance"),
            distance,
            QStringLiteral("--vertical"),
            vertical,
            QStringLiteral("--horizontal"),
            horizontal};
}

// The report for the initial calibration, checked by hand against the figure rule: level 11 is
// 256.5443 twips, 17.10 pixels, drawn 17 with bands of 3 and 4 against 3.42 (16.9 % off).
const QString kInitialReport = QStringLiteral(
    "level  logMAR  decimal  width_px  drawn_width  drawn_height  narrowest_band  widest_band  band_error_%  "
    "within_5%  iso8596_error_%\n"
    "    1     1.0     0.10    171.03          171           171              34           35           2.3  "
    "       ok  5.0\n"
    "    2     0.9     0.13    131.56          132           132              26           27           2.6  "
    "       ok  2.0\n"
    "    3     0.8     0.16    106.89          107           107              21           22           2.9  "
    "       ok  4.6\n"
    "    4     0.7     0.20     85.51           86            86              17           18           5.2  "
    "     over  7.7\n"
    "    5     0.6     0.25     68.41           68            68              13           14           5.0  "
    "       ok  5.5\n"
    "    6     0.5     0.32     53.45           53            53              10           11           6.4  "
    "     over  5.1\n"
    "    7     0.4     0.40     42.76           43            43               8            9           6.4  "
    "     over  7.5\n"
    "    8     0.3     0.50     34.21           34            34               6            7          12.3  "
    "     over  9.8\n"
    "    9     0.2     0.63     27.15           27            27               5            6          10.5  "
    "     over  13.6\n"
    "   10     0.1     0.79     21.65           22            22               4            5          15.5  "
    "     over  19.2\n"
    "   11     0.0     1.00     17.10           17            17               3            4          16.9  "
    "     over  20.0\n"
    "Smallest level drawn within 5 %: 5 (logMAR 0.6, decimal acuity 0.25); larger levels over 5 %: 4.\n"
    "Every band of every level is at least 10 device pixels wide from 878 cm on; at least 18 wide, and so "
    "within 5 % however the pixels fall, from 1579 cm on.\n"
    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): 2 and 3.\n");

// The same calibration with the Landolt ring, checked by hand: each line judges the ring's gap, the
// E's middle band. Level 11 draws 17 pixels with edges 0, 3, 7, 10, 14, 17: a gap of 3 against
// 3.42 (12.3 % off); level 1 draws 171 with the gap from 68 to 103, 35 against 34.21 (2.3 % off).
const QString kInitialRingReport = QStringLiteral(
    "level  logMAR  decimal  width_px  drawn_width  drawn_height  narrowest_gap  widest_gap  gap_error_%  "
    "within_5%  iso8596_error_%\n"
    "    1     1.0     0.10    171.03          171           171             35          35          2.3     "
    "    ok  5.0\n"
    "    2     0.9     0.13    131.56          132           132             26          26          1.2     "
    "    ok  1.8\n"
    "    3     0.8     0.16    106.89          107           107             21          21          1.8     "
    "    ok  0.2\n"
    "    4     0.7     0.20     85.51           86            86             18          18          5.2     "
    "  over  7.7\n"
    "    5     0.6     0.25     68.41           68            68             14          14          2.3     "
    "    ok  5.5\n"
    "    6     0.5     0.32     53.45           53            53             11          11          2.9     "
    "    ok  4.4\n"
    "    7     0.4     0.40     42.76           43            43              9           9          5.2     "
    "  over  7.5\n"
    "    8     0.3     0.50     34.21           34            34              6           6         12.3     "
    "  over  9.8\n"
    "    9     0.2     0.63     27.15           27            27              5           5          7.9     "
    "  over  5.4\n"
    "   10     0.1     0.79     21.65           22            22              4           4          7.6     "
    "  over  4.7\n"
    "   11     0.0     1.00     17.10           17            17              3           3         12.3     "
    "  over  10.0\n"
    "Smallest level drawn within 5 %: 6 (logMAR 0.5, decimal acuity 0.32); larger levels over 5 %: 4.\n"
    "Every gap of every level is at least 10 device pixels wide from 878 cm on; at least 18 wide, and so "
    "within 5 % however the pixels fall, from 1579 cm on.\n"
    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): 2, 3, 6, and "
    "10.\n");

// The school's three lines at 500 cm with the ring, their screening's figure, checked by hand:
// decimal 0.3 is 3780 × 69/61 ÷ 3 = 1425.25 twips, 95.02 pixels, drawn 95 with a gap of 19 against
// 19.00; 1.0 is 28.50, drawn 29 with a gap of 5 against 5.70 (12.3 % off).
const QString kSchoolRingReport = QStringLiteral(
    "level  logMAR  decimal  width_px  drawn_width  drawn_height  narrowest_gap  widest_gap  gap_error_%  "
    "within_5%  iso8596_error_%\n"
    "    1    0.52      0.3     95.02           95            95             19          19          0.0     "
    "    ok  2.6\n"
    "    2    0.15      0.7     40.72           41            41              9           9         10.5     "
    "  over  13.4\n"
    "    3    0.00      1.0     28.50           29            29              5           5         12.3     "
    "  over  10.0\n"
    "Smallest level drawn within 5 %: 1 (logMAR 0.52, decimal acuity 0.3).\n"
    "Every gap of every level is at least 10 device pixels wide from 878 cm on; at least 18 wide, and so "
    "within 5 % however the pixels fall, from 1579 cm on.\n"
    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): 1.\n");

// The decimal chart's fourteen lines at 500 cm with the ring, checked by hand: 0.1 is
// 3780 × 69/61 twips, 285.05 pixels, its gap 57.01; 2.0 is 14.25 pixels, drawn 14 with a gap of 2
// against 2.85 (29.8 % off): at 5 m on this screen only the lines to 0.5 are within 5 %, not 0.4.
const QString kDecimalRingReport = QStringLiteral(
    "level  logMAR  decimal  width_px  drawn_width  drawn_height  narrowest_gap  widest_gap  gap_error_%  "
    "within_5%  iso8596_error_%\n"
    "    1    1.00      0.1    285.05          285           285             57          57          0.0     "
    "    ok  2.6\n"
    "    2    0.82     0.15    190.03          190           190             38          38          0.0     "
    "    ok  2.6\n"
    "    3    0.70      0.2    142.52          143           143             29          29          1.7     "
    "    ok  4.4\n"
    "    4    0.52      0.3     95.02           95            95             19          19          0.0     "
    "    ok  2.6\n"
    "    5    0.40      0.4     71.26           71            71             15          15          5.2     "
    "  over  8.0\n"
    "    6    0.30      0.5     57.01           57            57             11          11          3.5     "
    "    ok  1.0\n"
    "    7    0.22      0.6     47.51           48            48             10          10          5.2     "
    "  over  8.0\n"
    "    8    0.15      0.7     40.72           41            41              9           9         10.5     "
    "  over  13.4\n"
    "    9    0.10      0.8     35.63           36            36              8           8         12.3     "
    "  over  15.2\n"
    "   10    0.05      0.9     31.67           32            32              6           6          5.3     "
    "  over  2.8\n"
    "   11    0.00      1.0     28.50           29            29              5           5         12.3     "
    "  over  10.0\n"
    "   12   -0.08      1.2     23.75           24            24              4           4         15.8     "
    "  over  13.6\n"
    "   13   -0.18      1.5     19.00           19            19              3           3         21.1     "
    "  over  19.0\n"
    "   14   -0.30      2.0     14.25           14            14              2           2         29.8     "
    "  over  28.0\n"
    "Smallest level drawn within 5 %: 6 (logMAR 0.30, decimal acuity 0.5); larger levels over 5 %: 5.\n"
    "Every gap of every level is at least 10 device pixels wide from 1755 cm on; at least 18 wide, and so "
    "within 5 % however the pixels fall, from 3158 cm on.\n"
    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): 1, 2, 3, 4, 6, "
    "and 10.\n");

// The same lines with sub-pixel edges, read from the painted picture in linear light: the gaps of
// 19.00, 8.14 and 5.70 pixels read 19.01, 8.14 and 5.69.
const QString kSchoolSubpixelReport = QStringLiteral(
    "level  logMAR  decimal  width_px  drawn_width  drawn_height  narrowest_gap  widest_gap  gap_error_%  "
    "within_5%  iso8596_error_%\n"
    "    1    0.52      0.3     95.02        95.01         95.01          19.01       19.01          0.0     "
    "    ok  2.6\n"
    "    2    0.15      0.7     40.72        40.71         40.71           8.14        8.14          0.0     "
    "    ok  2.6\n"
    "    3    0.00      1.0     28.50        28.48         28.48           5.69        5.69          0.1     "
    "    ok  2.5\n"
    "Smallest level drawn within 5 %: 3 (logMAR 0.00, decimal acuity 1.0).\n"
    "Every gap of every level is at least 10 device pixels wide from 878 cm on; at least 18 wide, and so "
    "within 5 % however the pixels fall, from 1579 cm on.\n"
    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): 1, 2, and 3.\n");

// The rows of a report's table, cell by cell.
QList<QStringList> table_rows(const QString& report) {
    QList<QStringList> rows;
    for (const QString& line : report.split(u'\n').mid(1)) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        // A sentence can have as many words; a row starts with its level.
        bool numbered = false;
        if (cells.size() == 11) {
            cells[0].toInt(&numbered);
        }
        if (numbered) {
            rows.append(cells);
        }
    }
    return rows;
}

}  // namespace

class TestAccuracyReport : public QObject {
    Q_OBJECT

private slots:
    void initialCalibration();
    void regionalDecimalMark();
    void badInput_data();
    void badInput();
    void helpListsTheReport();
    void japaneseSentencesSameTable();
    void levelsListedAsTheLanguageWritesThem_data();
    void levelsListedAsTheLanguageWritesThem();
    void levelsWithinTheStandardsAngle_data();
    void levelsWithinTheStandardsAngle();
    void landoltRing();
    void chartLinesAt5m_data();
    void chartLinesAt5m();
    void subpixelEdges_data();
    void subpixelEdges();
    void subpixelSchoolLines();
};

void TestAccuracyReport::initialCalibration() {
    const QStringList initial =
        report_arguments(QStringLiteral("300"), QStringLiteral("61"), QStringLiteral("61"));
    const Run run = tivorel(initial);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, kInitialReport);
    // The pixel ratio is 1 unless given; full-width digits read as the top screen reads them.
    QCOMPARE(tivorel(initial + QStringList{QStringLiteral("--pixel-ratio"), QStringLiteral("1")}).out,
             kInitialReport);
    QCOMPARE(tivorel(report_arguments(u"３００"_s, QStringLiteral("61.0"), u"６１"_s)).out, kInitialReport);
}

void TestAccuracyReport::regionalDecimalMark() {
    const Run run =
        tivorel(report_arguments(QStringLiteral("300"), QStringLiteral("61,0"), QStringLiteral("55")) +
                    QStringList{QStringLiteral("--pixel-ratio"), QStringLiteral("1,5")},
                QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.size(), 16);  // heading, eleven levels, three sentences, and the last line's end
    // 28.45 by 25.65 device pixels; the bands down, 5.13 drawn 6, are the worst.
    QCOMPARE(lines[11].split(u' ', Qt::SkipEmptyParts),
             QStringList({QStringLiteral("11"), QStringLiteral("0,0"), QStringLiteral("1,00"),
                          QStringLiteral("28,45"), QStringLiteral("28"), QStringLiteral("26"),
                          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("16,9"),
                          QStringLiteral("over"), QStringLiteral("20,0")}));
    QCOMPARE(lines[12],
             QStringLiteral("Smallest level drawn within 5 %: 6 (logMAR 0,5, decimal acuity 0,32)."));

    const Run full_stop =
        tivorel(report_arguments(QStringLiteral("300"), QStringLiteral("61.5"), QStringLiteral("61")),
                QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(full_stop.status, 2);
    QVERIFY(full_stop.err.startsWith(QStringLiteral("tivorel: --vertical \"61.5\" is not a number")));
}

void TestAccuracyReport::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString distance =
        QStringLiteral(": give the distance from the eyes to the screen in centimetres, 0 or more.\n");
    const QString vertical = QStringLiteral(
        ": give the measured height of the top screen's square in millimetres, more than 0.\n");
    const QString horizontal =
        QStringLiteral(": give the measured width of the top screen's square in millimetres, more than 0.\n");
    const QString ratio = QStringLiteral(
        ": give the device pixels to one logical pixel of the desktop (its scale), more than 0 and at most "
        "8.\n");
    const QStringList initial =
        report_arguments(QStringLiteral("300"), QStringLiteral("61"), QStringLiteral("61"));
    const auto with_ratio = [&](const char* value) {
        return initial + QStringList{QStringLiteral("--pixel-ratio"), QString::fromLatin1(value)};
    };

    QTest::newRow("distance missing")
        << QStringList{QStringLiteral("--accuracy"), QStringLiteral("--vertical"), QStringLiteral("61"),
                       QStringLiteral("--horizontal"), QStringLiteral("61")}
        << QStringLiteral("tivorel: --distance is missing") + distance;
    QTest::newRow("distance empty") << report_arguments({}, QStringLiteral("61"), QStringLiteral("61"))
                                    << QStringLiteral("tivorel: --distance \"\" is empty") + distance;
    QTest::newRow("distance in letters")
        << report_arguments(QStringLiteral("3m"), QStringLiteral("61"), QStringLiteral("61"))
        << QStringLiteral("tivorel: --distance \"3m\" is not a number") + distance;
    QTest::newRow("distance negative")
        << report_arguments(QStringLiteral("-1"), QStringLiteral("61"), QStringLiteral("61"))
        << QStringLiteral("tivorel: --distance \"-1\" is negative") + distance;
    QTest::newRow("vertical 0") << report_arguments(QStringLiteral("300"), QStringLiteral("0"),
                                                    QStringLiteral("61"))
                                << QStringLiteral("tivorel: --vertical \"0\" is not more than 0") + vertical;
    QTest::newRow("horizontal with exponent")
        << report_arguments(QStringLiteral("300"), QStringLiteral("61"), QStringLiteral("6e1"))
        << QStringLiteral("tivorel: --horizontal \"6e1\" is not a number") + horizontal;
    QTest::newRow("pixel ratio 0") << with_ratio("0")
                                   << QStringLiteral("tivorel: --pixel-ratio \"0\" is not more than 0") +
                                          ratio;
    QTest::newRow("pixel ratio too large")
        << with_ratio("8.5") << QStringLiteral("tivorel: --pixel-ratio \"8.5\" is more than 8") + ratio;
    QTest::newRow("pixel ratio infinite")
        << with_ratio("inf") << QStringLiteral("tivorel: --pixel-ratio \"inf\" is not a number") + ratio;
    QTest::newRow("pixel ratio empty")
        << with_ratio("") << QStringLiteral("tivorel: --pixel-ratio \"\" is empty") + ratio;
    // The calibration's three values without --accuracy start the top screen with them instead.
    QTest::newRow("pixel ratio without --accuracy")
        << QStringList{QStringLiteral("--pixel-ratio"), QStringLiteral("1")}
        << QStringLiteral("tivorel: --pixel-ratio is used with --accuracy only.\n");
    // The command line's own usage message, as for any argument it cannot place.
    QTest::newRow("value without its option")
        << initial + QStringList{QStringLiteral("2")}
        << QStringLiteral(
               "tivorel: Unexpected argument '2'.\nUsage: tivorel [options]\nTry 'tivorel --help' for more "
               "information.\n");
}

void TestAccuracyReport::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Run run = tivorel(arguments);
    QCOMPARE(run.err, message);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
}

void TestAccuracyReport::helpListsTheReport() {
    const Run run = tivorel({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    for (const char* option :
         {"--accuracy", "--distance <cm>", "--vertical <mm>", "--horizontal <mm>", "--pixel-ratio <ratio>"}) {
        QVERIFY2(run.out.contains(QString::fromLatin1(option)), option);
    }
}

// Under a Japanese locale the sentences and the complaints are Japanese; the table, which scripts
// read, is the one of every locale.
void TestAccuracyReport::japaneseSentencesSameTable() {
    const QString japanese = QStringLiteral("ja_JP.UTF-8");
    const Run run = tivorel(
        report_arguments(QStringLiteral("300"), QStringLiteral("61"), QStringLiteral("61")), japanese);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.mid(0, 12), kInitialReport.split(u'\n').mid(0, 12));
    QCOMPARE(lines[12],
             u"誤差 5 % 以内で描かれる最小の段階：5（logMAR 0.6、小数視力 0.25）。"
             u"これより大きいのに 5 % を超える段階：4。"_s);
    QCOMPARE(
        lines[13],
        u"すべての段階でＥの線とすき間がどれも 10 デバイスピクセル以上の幅になる距離：878 cm 以上。"
        u"18 デバイスピクセル以上になり、ピクセルの並びによらず誤差 5 % 以内に収まる距離：1579 cm 以上。"_s);
    QCOMPARE(lines[14],
             u"ISO 8596 の視角（切れ目が 10^logMAR 分）に対して誤差 5 % 以内で描かれる段階：2、3。"_s);

    const Run bad =
        tivorel(report_arguments(QStringLiteral("3m"), QStringLiteral("61"), QStringLiteral("61")), japanese);
    QCOMPARE(bad.status, 2);
    QCOMPARE(bad.out, QString());
    QCOMPARE(bad.err,
             u"tivorel: --distance の値「3m」は数値ではありません。"
             u"目から画面までの距離（cm 単位、0 以上）を指定してください。\n"_s);
}

// Three larger levels over 5 % at 200 cm on a 70 mm square: 6, 9 and 10.
void TestAccuracyReport::levelsListedAsTheLanguageWritesThem_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("English") << QStringLiteral("C.UTF-8")
                             << QStringLiteral(
                                    "Smallest level drawn within 5 %: 11 (logMAR 0.0, decimal acuity "
                                    "1.00); larger levels over 5 %: 6, 9, and 10.");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8")
                              << u"誤差 5 % 以内で描かれる最小の段階：11（logMAR 0.0、小数視力 1.00）。"
                                 u"これより大きいのに 5 % を超える段階：6、9、10。"_s;
}

void TestAccuracyReport::levelsListedAsTheLanguageWritesThem() {
    QFETCH(QString, locale);
    QFETCH(QString, sentence);
    const Run run =
        tivorel(report_arguments(QStringLiteral("200"), QStringLiteral("70"), QStringLiteral("70")), locale);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.split(u'\n').value(12), sentence);
}

// The closing sentence judges each level against ISO 8596's angle instead of the chart's own size,
// which is up to 3.2 % larger: level 1, 2.3 % off the chart's band, is 5.03 % off the standard's.
void TestAccuracyReport::levelsWithinTheStandardsAngle_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sentence");
    const QStringList initial = report_arguments(u"300"_s, u"61"_s, u"61"_s);
    const QString english =
        u"Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): "_s;
    const QString japanese =
        u"ISO 8596 の視角（切れ目が 10^logMAR 分）に対して誤差 5 % 以内で描かれる段階："_s;
    QTest::newRow("E") << initial << u"C.UTF-8"_s << english + u"2 and 3."_s;
    QTest::newRow("ring, Japanese") << initial + QStringList{u"--optotype"_s, u"landolt"_s}
                                    << u"ja_JP.UTF-8"_s << japanese + u"2、3、6、10。"_s;
    QTest::newRow("far: all but the line sized 2.8 % over")
        << report_arguments(u"2000"_s, u"61"_s, u"61"_s) << u"C.UTF-8"_s
        << english + u"1, 2, 3, 4, 5, 6, 7, 8, 10, and 11."_s;
    QTest::newRow("too near for any")
        << report_arguments(u"50"_s, u"61"_s, u"61"_s) << u"C.UTF-8"_s << english + u"none."_s;
    QTest::newRow("too near for any, Japanese")
        << report_arguments(u"50"_s, u"61"_s, u"61"_s) << u"ja_JP.UTF-8"_s << japanese + u"なし。"_s;
}

void TestAccuracyReport::levelsWithinTheStandardsAngle() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, sentence);
    const Run run = tivorel(arguments, locale);
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[14], sentence);
}

// --optotype names the figure whose detail the table judges; the E is the default.
void TestAccuracyReport::landoltRing() {
    const QStringList initial =
        report_arguments(QStringLiteral("300"), QStringLiteral("61"), QStringLiteral("61"));
    const Run run = tivorel(initial + QStringList{u"--optotype"_s, u"landolt"_s});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, kInitialRingReport);
    QCOMPARE(tivorel(QStringList{u"--optotype"_s, u"Landolt"_s} + initial).out, kInitialRingReport);
    QCOMPARE(tivorel(initial + QStringList{u"--optotype"_s, u"e"_s}).out, kInitialReport);

    // Each direction against its own band: at 1.5, 28 device pixels across with the gap from 11 to
    // 17 (6 against 5.69, 5.4 % off) and 26 down with the gap from 10 to 16 (6 against 5.13, 16.9 %).
    const Run unequal = tivorel(report_arguments(u"300"_s, u"61"_s, u"55"_s) +
                                QStringList{u"--pixel-ratio"_s, u"1.5"_s, u"--optotype"_s, u"landolt"_s});
    QCOMPARE(unequal.status, 0);
    QCOMPARE(unequal.out.split(u'\n')[11].split(u' ', Qt::SkipEmptyParts),
             QStringList({u"11"_s, u"0.0"_s, u"1.00"_s, u"28.45"_s, u"28"_s, u"26"_s, u"6"_s, u"6"_s,
                          u"16.9"_s, u"over"_s, u"20.0"_s}));

    const Run japanese = tivorel(initial + QStringList{u"--optotype"_s, u"landolt"_s}, u"ja_JP.UTF-8"_s);
    QCOMPARE(japanese.status, 0);
    const QStringList lines = japanese.out.split(u'\n');
    QCOMPARE(lines.mid(0, 12), kInitialRingReport.split(u'\n').mid(0, 12));
    QCOMPARE(
        lines[13],
        u"すべての段階でランドルト環の切れ目が 10 デバイスピクセル以上の幅になる距離：878 cm 以上。"
        u"18 デバイスピクセル以上になり、ピクセルの並びによらず誤差 5 % 以内に収まる距離：1579 cm 以上。"_s);

    const Run unknown = tivorel(initial + QStringList{u"--optotype"_s, u"c"_s});
    QCOMPARE(unknown.status, 2);
    QCOMPARE(unknown.out, QString());
    QCOMPARE(unknown.err,
             u"tivorel: Unknown optotype 'c': give e or landolt.\nUsage: tivorel [options]\n"
             u"Try 'tivorel --help' for more information.\n"_s);
}

void TestAccuracyReport::chartLinesAt5m_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("report");
    QTest::newRow("the school's three lines") << u"--screening"_s << kSchoolRingReport;
    QTest::newRow("the clinic's fourteen lines") << u"--decimal"_s << kDecimalRingReport;
}

// A chart's option gives the rows of its own lines, with the ring unless the E is named.
void TestAccuracyReport::chartLinesAt5m() {
    QFETCH(QString, chart);
    QFETCH(QString, report);
    const QStringList at_5_m =
        report_arguments(QStringLiteral("500"), QStringLiteral("61"), QStringLiteral("61")) +
        QStringList{chart};
    const Run run = tivorel(at_5_m);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, report);
    const Run e = tivorel(at_5_m + QStringList{u"--optotype"_s, u"e"_s});
    QCOMPARE(e.status, 0);
    QVERIFY(e.out.startsWith(report.section(u'\n', 0, 0).replace(u"gap"_s, u"band"_s)));
    QCOMPARE(e.out.count(u'\n'), report.count(u'\n'));
}

void TestAccuracyReport::subpixelEdges_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("lines");
    const QStringList tv = report_arguments(u"500"_s, u"134"_s, u"134"_s) + QStringList{u"--subpixel"_s};
    const QStringList monitor = report_arguments(u"300"_s, u"61"_s, u"61"_s) + QStringList{u"--subpixel"_s};
    QTest::newRow("E, 134 mm at 500 cm") << tv << 11;
    QTest::newRow("ring, 134 mm at 500 cm") << tv + QStringList{u"--optotype"_s, u"landolt"_s} << 11;
    QTest::newRow("school's rings, 61 mm at 300 cm") << monitor + QStringList{u"--screening"_s} << 3;
    QTest::newRow("school's E, 134 mm at 500 cm")
        << tv + QStringList{u"--screening"_s, u"--optotype"_s, u"e"_s} << 3;
    QTest::newRow("E, 61 mm at 300 cm, scale 1.25")
        << monitor + QStringList{u"--pixel-ratio"_s, u"1.25"_s} << 11;
}

// Lines whose whole pixels are up to 23 % off read within 1 % with sub-pixel edges: every line
// within 5 %, its drawn size within half a pixel of the computed one; the sentences as ever, in
// either language, with the table the same.
void TestAccuracyReport::subpixelEdges() {
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);
    const Run run = tivorel(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QList<QStringList> rows = table_rows(run.out);
    QCOMPARE(rows.size(), lines);
    for (const QStringList& row : rows) {
        QVERIFY2(row[8].toDouble() <= 1.0, qPrintable(row.join(u' ')));
        QCOMPARE(row[9], u"ok"_s);
        QVERIFY2(std::abs(row[4].toDouble() - row[3].toDouble()) <= 0.5, qPrintable(row.join(u' ')));
        QVERIFY2(std::abs(row[5].toDouble() - row[3].toDouble()) <= 0.5, qPrintable(row.join(u' ')));
    }
    QVERIFY(run.out.contains(QStringLiteral("Smallest level drawn within 5 %: %1 ").arg(lines)));
    const Run japanese = tivorel(arguments, QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(japanese.status, 0);
    QCOMPARE(table_rows(japanese.out), rows);
    QVERIFY(japanese.out.contains(u"誤差 5 % 以内で描かれる最小の段階：%1（"_s.arg(lines)));
}

void TestAccuracyReport::subpixelSchoolLines() {
    const Run run = tivorel(report_arguments(u"500"_s, u"61"_s, u"61"_s) +
                            QStringList{u"--screening"_s, u"--subpixel"_s});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, kSchoolSubpixelReport);
}

}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestAccuracyReport)
#include "tst_accuracy_report.moc"
