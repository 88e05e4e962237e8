#include <numeric>

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/program_on_terminal.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

const QString kReliability = QStringLiteral("--reliability");

QStringList with_values(const QString& option, const QString& value) {
    return {kReliability, option, value};
}

// The report at the defaults (spread 0.09, lapse 0.01). The core's tests check the chain against
// cases worked out by hand; this is what the user reads, to the digit.
const QString kDefaultTable = QStringLiteral(
    "threshold    mean    bias      sd  limits_one  limits_two  beyond\n"
    "    1.000   1.010   0.010   0.076       0.211       0.149  0.306\n"
    "    0.900   0.914   0.014   0.081       0.224       0.158  0.025\n"
    "    0.800   0.814   0.014   0.081       0.225       0.159  0.001\n"
    "    0.700   0.715   0.015   0.081       0.225       0.159  0.000\n"
    "    0.600   0.615   0.015   0.081       0.226       0.160  0.000\n"
    "    0.500   0.515   0.015   0.082       0.227       0.161  0.000\n"
    "    0.400   0.415   0.015   0.082       0.228       0.162  0.001\n"
    "    0.300   0.315   0.015   0.083       0.230       0.163  0.004\n"
    "    0.200   0.216   0.016   0.083       0.230       0.162  0.026\n"
    "    0.100   0.118   0.018   0.079       0.218       0.154  0.176\n"
    "    0.000   0.036   0.036   0.061       0.169       0.120  0.675\n");

const QString kDefaultSentences = QStringLiteral(
    "Model observer: spread 0.09 logMAR, lapse 0.01; a guess is right one time in four, and \"？\" counts as "
    "a "
    "wrong answer.\n"
    "Two measurements of an unchanged eye differ by at most ±0.17 to ±0.23 logMAR in 95 % of cases, "
    "depending "
    "on the threshold (limits_one): a smaller change between two measurements may be chance.\n"
    "Measuring twice, the second time after 再測定, and taking the mean of the two narrows this to ±0.12 to "
    "±0.16 "
    "logMAR (limits_two).\n"
    "A result is the last line passed; on average it lies 0.01 to 0.04 logMAR from the threshold (bias, "
    "positive on the worse side).\n");

// The numbers of one line of a table.
QList<double> numbers_of(const QString& line) {
    QList<double> numbers;
    for (const QString& cell : line.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers << cell.toDouble(&ok);
        if (!ok) {
            return {};
        }
    }
    return numbers;
}

// The default model observer's chance of a right answer at a line: a guess is right one time in
// four, slips one time in a hundred, and the spread 0.09 logMAR.
double right_answer(double line_logmar, double threshold) {
    const double seen = std::erfc(-(line_logmar - threshold) / 0.09 / std::sqrt(2.0)) / 2;
    return 0.25 + (0.75 - 0.01) * seen;
}

// Three right before two wrong: the first three right, or one wrong among them and then a right one.
double passes(double line_decimal, double threshold) {
    const double right = right_answer(-std::log10(line_decimal), threshold);
    return std::pow(right, 3) * (1 + 3 * (1 - right));
}

}  // namespace

class TestReliabilityReport : public QObject {
    Q_OBJECT

private slots:
    void defaultsGiveTheTableAndWhatItMeans();
    void optionsChangeTheObserver();
    void regionalDecimalMark();
    void distributionOfEachThreshold();
    void badInput_data();
    void badInput();
    void helpNamesTheSourcesOfTheDefaults();
    void japaneseSentencesSameTable();
    void screeningReferralMatchesTheClosedForm_data();
    void screeningReferralMatchesTheClosedForm();
    void screeningReferralSentences();
    void decimalChartTableAndDistribution();
};

void TestReliabilityReport::defaultsGiveTheTableAndWhatItMeans() {
    const Run run = tivorel({kReliability});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, kDefaultTable + kDefaultSentences);
    // The defaults given by hand change nothing.
    const Run given = tivorel({kReliability, u"--spread"_s, u"0.09"_s, u"--lapse"_s, u"０．０１"_s});
    QCOMPARE(given.out, run.out);
}

// The edges of what the options take, and the way each moves the limits at threshold 0.5: a flatter
// function or more slips make one result less certain.
void TestReliabilityReport::optionsChangeTheObserver() {
    const auto middle_row = [](const QStringList& arguments) {
        const Run run = tivorel(arguments);
        return run.status == 0 ? numbers_of(run.out.split(u'\n')[6]) : QList<double>{};  // threshold 0.5
    };
    const QList<double> defaults = middle_row({kReliability});
    QCOMPARE(defaults.size(), 7);
    QCOMPARE(defaults[0], 0.5);
    for (const auto& [option, value] : {std::pair{"--spread", "1"}, std::pair{"--spread", "0.15"}}) {
        const QList<double> flatter =
            middle_row(with_values(QString::fromLatin1(option), QString::fromLatin1(value)));
        QCOMPARE(flatter.size(), 7);
        QVERIFY2(flatter[4] > defaults[4], value);
    }
    const QList<double> no_slips = middle_row(with_values(u"--lapse"_s, u"0"_s));
    const QList<double> many_slips = middle_row(with_values(u"--lapse"_s, u"0.2"_s));
    QCOMPARE(no_slips.size(), 7);
    QCOMPARE(many_slips.size(), 7);
    QVERIFY(no_slips[4] < defaults[4]);
    QVERIFY(many_slips[4] > defaults[4]);
    // Slips end tests early, at lines the observer sees: the result moves to the worse side.
    QVERIFY(many_slips[2] > defaults[2]);
}

void TestReliabilityReport::regionalDecimalMark() {
    const QString german = QStringLiteral("de_DE.UTF-8");
    const Run run = tivorel({kReliability, u"--spread"_s, u"0,09"_s, u"--lapse"_s, u"0,01"_s}, german);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The table keeps its full stop for scripts; the sentences take the regional mark.
    QVERIFY(run.out.startsWith(kDefaultTable));
    QVERIFY(run.out.contains(u"Model observer: spread 0,09 logMAR, lapse 0,01;"_s));
    QVERIFY(run.out.contains(u"±0,17 to ±0,23 logMAR"_s));

    const Run full_stop = tivorel(with_values(u"--spread"_s, u"0.09"_s), german);
    QCOMPARE(full_stop.status, 2);
    QCOMPARE(full_stop.out, QString());
    QVERIFY(full_stop.err.startsWith(u"tivorel: --spread \"0.09\" is not a number"_s));
}

// Every threshold's chances of the twelve results, for the page's picture: each row sums to 1
// (within its rounding) and peaks one line above the threshold or at it.
void TestReliabilityReport::distributionOfEachThreshold() {
    const Run run = tivorel({kReliability, u"--distribution"_s});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0].split(u' ', Qt::SkipEmptyParts),
             QStringList({u"threshold"_s, u"1.1"_s, u"1.0"_s, u"0.9"_s, u"0.8"_s, u"0.7"_s, u"0.6"_s,
                          u"0.5"_s, u"0.4"_s, u"0.3"_s, u"0.2"_s, u"0.1"_s, u"0.0"_s}));
    for (int row = 1; row < lines.size(); ++row) {
        const QList<double> numbers = numbers_of(lines[row]);
        QCOMPARE(numbers.size(), 13);
        const double threshold = numbers[0];
        QCOMPARE(threshold, (11 - row) / 10.0);
        double sum = 0;
        int most_likely = 1;
        for (int column = 1; column < numbers.size(); ++column) {
            sum += numbers[column];
            most_likely = numbers[column] > numbers[most_likely] ? column : most_likely;
        }
        QVERIFY2(qAbs(sum - 1) <= 12 * 0.00005, qPrintable(lines[row]));
        // Column c holds the result 1.2 - c/10: column 1 "1.0超" counted as 1.1, column 12 "0.0以下"
        // as 0.0, the line it passed.
        const double likeliest = 1.2 - most_likely / 10.0;
        QVERIFY2(likeliest >= threshold - 0.1 - 1e-9 && likeliest <= threshold + 0.1 + 1e-9,
                 qPrintable(lines[row]));
    }
}

void TestReliabilityReport::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString spread = QStringLiteral(
        ": give the width of the model observer's psychometric function in logMAR, more than 0 and at most "
        "1.\n");
    const QString lapse = QStringLiteral(
        ": give the model observer's share of slips at lines far above its threshold, 0 or more and less "
        "than "
        "0.75.\n");

    QTest::newRow("spread 0") << with_values(u"--spread"_s, u"0"_s)
                              << u"tivorel: --spread \"0\" is not more than 0"_s + spread;
    QTest::newRow("spread negative") << with_values(u"--spread"_s, u"-0.1"_s)
                                     << u"tivorel: --spread \"-0.1\" is not more than 0"_s + spread;
    QTest::newRow("spread above 1") << with_values(u"--spread"_s, u"1.01"_s)
                                    << u"tivorel: --spread \"1.01\" is more than 1"_s + spread;
    QTest::newRow("spread with exponent")
        << with_values(u"--spread"_s, u"1e-1"_s) << u"tivorel: --spread \"1e-1\" is not a number"_s + spread;
    QTest::newRow("spread empty") << with_values(u"--spread"_s, QString())
                                  << u"tivorel: --spread \"\" is empty"_s + spread;
    QTest::newRow("lapse negative") << with_values(u"--lapse"_s, u"-0.01"_s)
                                    << u"tivorel: --lapse \"-0.01\" is negative"_s + lapse;
    QTest::newRow("lapse 0.75") << with_values(u"--lapse"_s, u"0.75"_s)
                                << u"tivorel: --lapse \"0.75\" is 0.75 or more"_s + lapse;
    QTest::newRow("lapse not finite")
        << with_values(u"--lapse"_s, u"nan"_s) << u"tivorel: --lapse \"nan\" is not a number"_s + lapse;
    QTest::newRow("values without --reliability")
        << QStringList{u"--lapse"_s, u"0.1"_s}
        << u"tivorel: --spread, --lapse and --distribution are used with --reliability only.\n"_s;
    QTest::newRow("with the accuracy report")
        << QStringList{kReliability, u"--accuracy"_s}
        << u"tivorel: The options of --accuracy and of --reliability cannot be used together.\n"
           u"Usage: tivorel [options]\nTry 'tivorel --help' for more information.\n"_s;
    QTest::newRow("a value without its option")
        << QStringList{kReliability, u"0.1"_s}
        << u"tivorel: Unexpected argument '0.1'.\nUsage: tivorel [options]\nTry 'tivorel --help' for more "
           u"information.\n"_s;
}

void TestReliabilityReport::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Run run = tivorel(arguments);
    QCOMPARE(run.err, message);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
}

void TestReliabilityReport::helpNamesTheSourcesOfTheDefaults() {
    const Run run = tivorel({u"--help"_s});
    QCOMPARE(run.status, 0);
    const QString help = run.out.simplified();
    for (const char* text : {"--reliability", "--spread <logMAR>", "--lapse <share>", "--distribution",
                             "(default 0.09, from probit fits of letter charts, PubMed 28211180)",
                             "(default 0.01: slips are rare, Arditi, J Vis 2004)"}) {
        QVERIFY2(help.contains(QString::fromUtf8(text)), text);
    }
}

// Under a Japanese locale the sentences and the complaints are Japanese; the table, which scripts
// read, is the one of every locale.
void TestReliabilityReport::japaneseSentencesSameTable() {
    const QString japanese = QStringLiteral("ja_JP.UTF-8");
    const Run run = tivorel({kReliability}, japanese);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith(kDefaultTable));
    QCOMPARE(run.out.mid(kDefaultTable.size()).split(u'\n'),
             QStringList(
                 {u"モデル観察者：広がり 0.09 logMAR、うっかりミスの割合 0.01。当て推量は 4 回に 1 回当たり、"
                  u"「？」は誤答として数えます。"_s,
                  u"変化のない眼を 2 回測ると、結果の差は 95 % の場合 ±0.17～±0.23 logMAR 以内です"
                  u"（閾値によって異なります。limits_one）。2 回の測定の差がこれより小さければ、"
                  u"偶然の可能性があります。"_s,
                  u"2 回（2 回目は「再測定」で）測って平均をとると、この幅は ±0.12～±0.16 logMAR に"
                  u"狭まります（limits_two）。"_s,
                  u"結果は、2 回続けて正答したいちばん小さい段階です。平均すると閾値から 0.01～0.04 "
                  u"logMAR ずれます"
                  u"（bias。正の値は閾値より悪い側）。"_s,
                  QString()}));

    const Run bad = tivorel(with_values(u"--lapse"_s, u"1"_s), japanese);
    QCOMPARE(bad.status, 2);
    QCOMPARE(bad.out, QString());
    QCOMPARE(
        bad.err,
        u"tivorel: --lapse の値「1」は 0.75 以上です。"
        u"閾値よりずっと大きい段階でモデル観察者がうっかり間違える割合（0 以上 0.75 未満）を指定してください。\n"_s);
}

void TestReliabilityReport::screeningReferralMatchesTheClosedForm_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("top_down");
    QTest::newRow("from 0.3 up") << QStringList{kReliability, u"--screening"_s} << false;
    QTest::newRow("from 1.0 down") << QStringList{kReliability, u"--screening"_s, u"--descending"_s} << true;
}

// Each row's grades from the pass chances P of the three lines: from 0.3 up A = P₁P₂P₃,
// B = P₁P₂(1−P₃), C = P₁(1−P₂), D = 1−P₁; from 1.0 down A = P₃, B = (1−P₃)P₂, C = (1−P₃)(1−P₂)P₁,
// D the rest. A referral is B, C or D; re-testing each B refers it when the second grade is B or
// worse.
void TestReliabilityReport::screeningReferralMatchesTheClosedForm() {
    QFETCH(QStringList, options);
    QFETCH(bool, top_down);
    const Run run = tivorel(options);
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines[0].split(u' ', Qt::SkipEmptyParts),
             QStringList({u"threshold"_s, u"decimal"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"right"_s,
                          u"referred"_s, u"referred_retest_B"_s}));
    for (int row = 1; row <= 13; ++row) {
        const QList<double> cells = numbers_of(lines[row]);
        QCOMPARE(cells.size(), 9);
        const double threshold = cells[0];
        const double p1 = passes(0.3, threshold);
        const double p2 = passes(0.7, threshold);
        const double p3 = passes(1.0, threshold);
        const std::array<double, 4> grades =
            top_down ? std::array<double, 4>{p3, (1 - p3) * p2, (1 - p3) * (1 - p2) * p1,
                                             (1 - p3) * (1 - p2) * (1 - p1)}
                     : std::array<double, 4>{p1 * p2 * p3, p1 * p2 * (1 - p3), p1 * (1 - p2), 1 - p1};
        const double referred = grades[1] + grades[2] + grades[3];
        const double retest_b = grades[2] + grades[3] + grades[1] * referred;
        const QByteArray where = lines[row].toUtf8();
        for (std::size_t grade = 0; grade < grades.size(); ++grade) {
            QVERIFY2(qAbs(cells[static_cast<int>(grade) + 2] - grades[grade]) <= 0.0005 + 1e-9, where);
        }
        QVERIFY2(qAbs(cells[7] - referred) <= 0.0005 + 1e-9, where);
        QVERIFY2(qAbs(cells[8] - retest_b) <= 0.0005 + 1e-9, where);
    }
}

// The closing sentences tell the referral's odds at 0.9, 0.8 and 1.2, in both languages.
void TestReliabilityReport::screeningReferralSentences() {
    const QStringList options{kReliability, u"--screening"_s};
    const QStringList english = tivorel(options).out.split(u'\n');
    QVERIFY(english.contains(
        u"Grades B, C and D are referred (referred): a child of 0.9 is graded A, and so not referred, 26 % "
        u"of "
        u"the time, one of 0.8 11 %; a child of 1.2 is graded B or worse, and so referred, 11 % of the time."_s));
    QVERIFY(english.contains(
        u"Testing every B again and referring when the second grade is B or worse again (referred_retest_B), "
        u"a "
        u"child of 0.9 is not referred 45 % of the time, one of 0.8 18 %, and one of 1.2 is referred 1 % of "
        u"the time."_s));
    const QStringList japanese = tivorel(options, u"ja_JP.UTF-8"_s).out.split(u'\n');
    QVERIFY(japanese.contains(
        u"判定 B・C・D は受診勧告です（referred）。視力 0.9 の子どもが A と判定されて受診勧告から漏れるのは "
        u"26 %、"
        u"視力 0.8 では 11 % です。視力 1.2 の子どもが B 以下と判定されて受診勧告を受けるのは 11 % です。"_s));
    QVERIFY(japanese.contains(
        u"B と判定した子どもをすべて再検査し、2 回目も B 以下なら受診勧告とすると（referred_retest_B）、"
        u"受診勧告から漏れるのは視力 0.9 で 45 %、0.8 で 18 %、受診勧告を受けるのは視力 1.2 で 1 % です。"_s));

    // From 1.0 down a guess can pass the first line: the chance of an A for a child who sees nothing.
    const QStringList top_down = tivorel(options + QStringList{u"--descending"_s}).out.split(u'\n');
    QVERIFY(top_down.contains(
        u"From 1.0 down, a child who sees none of the lines and guesses passes 1.0 and is graded A 5 % of "
        u"the "
        u"time (the first row); from 0.3 up such a child would have to guess all three lines right."_s));
    QVERIFY(std::none_of(english.begin(), english.end(),
                         [](const QString& line) { return line.startsWith(u"From 1.0 down"_s); }));
}

// The decimal chart: one observer at each of its fourteen lines, the results read as its logMAR
// texts; far fewer results beyond the chart than on the eleven lines, but most observers at 2.0
// pass it.
const QString kDecimalTable = QStringLiteral(
    "threshold    mean    bias      sd  limits_one  limits_two  beyond\n"
    "    1.000   1.009   0.009   0.087       0.242       0.171  0.306\n"
    "    0.824   0.854   0.030   0.113       0.312       0.221  0.002\n"
    "    0.699   0.718   0.019   0.097       0.269       0.190  0.000\n"
    "    0.523   0.556   0.033   0.108       0.300       0.212  0.000\n"
    "    0.398   0.419   0.021   0.088       0.244       0.173  0.000\n"
    "    0.301   0.316   0.015   0.081       0.224       0.158  0.000\n"
    "    0.222   0.233   0.011   0.075       0.207       0.147  0.000\n"
    "    0.155   0.165   0.010   0.069       0.192       0.136  0.000\n"
    "    0.097   0.109   0.012   0.067       0.186       0.131  0.000\n"
    "    0.046   0.058   0.013   0.070       0.193       0.136  0.001\n"
    "    0.000   0.012   0.012   0.074       0.205       0.145  0.004\n"
    "   -0.079  -0.068   0.011   0.081       0.225       0.159  0.025\n"
    "   -0.176  -0.160   0.016   0.083       0.229       0.162  0.140\n"
    "   -0.301  -0.260   0.041   0.070       0.194       0.137  0.685\n");

void TestReliabilityReport::decimalChartTableAndDistribution() {
    const Run run = tivorel({kReliability, u"--decimal"_s});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(kDecimalTable), qPrintable(run.out));
    // The same four sentences as for the eleven lines.
    QCOMPARE(run.out.count(u'\n'), kDecimalTable.count(u'\n') + 4);

    const Run distribution = tivorel({kReliability, u"--decimal"_s, u"--distribution"_s});
    QCOMPARE(distribution.status, 0);
    const QStringList lines = distribution.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[0].split(u' ', Qt::SkipEmptyParts),
             QStringList({u"threshold"_s, u"1.10"_s, u"1.00"_s, u"0.82"_s, u"0.70"_s, u"0.52"_s, u"0.40"_s,
                          u"0.30"_s, u"0.22"_s, u"0.15"_s, u"0.10"_s, u"0.05"_s, u"0.00"_s, u"-0.08"_s,
                          u"-0.18"_s, u"-0.30"_s}));
    for (int row = 1; row < lines.size(); ++row) {
        const QList<double> numbers = numbers_of(lines[row]);
        QCOMPARE(numbers.size(), 16);
        QVERIFY2(qAbs(std::accumulate(numbers.begin() + 1, numbers.end(), 0.0) - 1) <= 15 * 0.00005,
                 qPrintable(lines[row]));
    }
}

}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestReliabilityReport)
#include "tst_reliability_report.moc"
