#include "app/reliability_report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/report_kit.h"
#include "core/acuity.h"
#include "core/reliability.h"
#include "core/screening.h"
#include "screens/core_text.h"

namespace tivorel {
namespace {

// The report's sentences in the language of the command line; the tables stay as they are in
// every language, since scripts read them.
QString translated(const char* text) {
    return QCoreApplication::translate("ReliabilityReport", text);
}

const QString kReliability = QStringLiteral("reliability");
const QString kSpread = QStringLiteral("spread");
const QString kLapse = QStringLiteral("lapse");
const QString kDistribution = QStringLiteral("distribution");

NumberOption spread_option() {
    return {
        kSpread,
        {.zero_allowed = false, .highest = 1, .highest_allowed = true},
        translated(QT_TRANSLATE_NOOP(
            "ReliabilityReport",
            "the width of the model observer's psychometric function in logMAR, more than 0 and at most 1"))};
}

// Below 3/4, so that a line far above threshold is still seen better than by guessing.
constexpr double kLapseLimit = 0.75;

NumberOption lapse_option(std::string_view mark) {
    return {
        kLapse,
        {.zero_allowed = true, .highest = kLapseLimit, .highest_allowed = false},
        translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                     "the model observer's share of slips at lines far above its threshold, "
                                     "0 or more and less than %1"))
            .arg(number_text(kLapseLimit, mark))};
}

// One observer for each line of the chart, at the line's logMAR, level 1 first.
std::vector<ModelObserver> observers(ChartLines lines, double spread, double lapse) {
    std::vector<ModelObserver> each;
    for (Level level = kFirstLevel; level <= last_level(lines); ++level) {
        each.push_back({line_logmar(lines, level), spread, lapse});
    }
    return each;
}

// The tables' numbers: a full stop in every language.
std::string table_number(double value, int decimals) {
    return format_fixed(value, decimals, kFullStop);
}

// Wide enough for "-0.100", so the columns line up under their headings.
constexpr std::size_t kNumberWidth = 6;

std::vector<std::size_t> widths_of(const std::vector<std::string>& headings) {
    std::vector<std::size_t> widths;
    for (const std::string& heading : headings) {
        widths.push_back(std::max(heading.size(), kNumberWidth));
    }
    return widths;
}

void write_summary_table(std::ostream& out, const std::vector<Reliability>& rows) {
    const std::vector<std::string> headings{"threshold",  "mean",       "bias",  "sd",
                                            "limits_one", "limits_two", "beyond"};
    const std::vector<std::size_t> widths = widths_of(headings);
    write_table_line(out, headings, widths);
    for (const Reliability& row : rows) {
        write_table_line(out,
                         {table_number(row.threshold, 3), table_number(row.mean, 3),
                          table_number(row.bias, 3), table_number(row.sd, 3), table_number(row.limits_one, 3),
                          table_number(row.limits_two, 3), table_number(row.beyond, 3)},
                         widths);
    }
}

// The chance of each result (headed by its logMAR value, with the decimals of the chart's
// logMAR texts) for each threshold.
void write_distribution_table(std::ostream& out, const Chart& chart, const std::vector<ModelObserver>& each) {
    std::vector<std::vector<ResultChance>> distributions;
    for (const ModelObserver& observer : each) {
        distributions.push_back(result_distribution(chart, line_chances(observer, chart.lines)));
    }
    const int decimals = chart.lines == ChartLines::decimal ? 2 : 1;
    std::vector<std::string> headings{"threshold"};
    for (const ResultChance& result : distributions.front()) {
        headings.push_back(table_number(result.value.logmar, decimals));
    }
    const std::vector<std::size_t> widths = widths_of(headings);
    write_table_line(out, headings, widths);
    for (std::size_t i = 0; i < each.size(); ++i) {
        std::vector<std::string> cells{table_number(each[i].threshold, 3)};
        for (const ResultChance& result : distributions[i]) {
            cells.push_back(table_number(result.probability, 4));
        }
        write_table_line(out, cells, widths);
    }
}

// "0.21" to "0.30": the smallest and the largest of one column over the thresholds.
template <typename Column>
QStringList range_of(const std::vector<Reliability>& rows, Column column, std::string_view mark) {
    const auto [least, most] = std::minmax_element(
        rows.begin(), rows.end(),
        [&](const Reliability& a, const Reliability& b) { return a.*column < b.*column; });
    return {to_qstring(format_fixed((*least).*column, 2, mark)),
            to_qstring(format_fixed((*most).*column, 2, mark))};
}

QString model_sentence(double spread, double lapse, std::string_view mark) {
    return translated(
               QT_TRANSLATE_NOOP("ReliabilityReport",
                                 "Model observer: spread %1 logMAR, lapse %2; a guess is right one time "
                                 "in four, and \"？\" counts as a wrong answer."))
        .arg(number_text(spread, mark), number_text(lapse, mark));
}

void write_sentences(std::ostream& out, const std::vector<Reliability>& rows, double spread, double lapse,
                     std::string_view mark) {
    const QStringList one = range_of(rows, &Reliability::limits_one, mark);
    const QStringList two = range_of(rows, &Reliability::limits_two, mark);
    const QStringList bias = range_of(rows, &Reliability::bias, mark);
    const QString sentences[] = {
        model_sentence(spread, lapse, mark),
        translated(
            QT_TRANSLATE_NOOP("ReliabilityReport",
                              "Two measurements of an unchanged eye differ by at most ±%1 to ±%2 logMAR in "
                              "95 % of cases, depending on the threshold (limits_one): a smaller change "
                              "between two measurements may be chance."))
            .arg(one[0], one[1]),
        translated(
            QT_TRANSLATE_NOOP("ReliabilityReport",
                              "Measuring twice, the second time after 再測定, and taking the mean of the two "
                              "narrows this to ±%1 to ±%2 logMAR (limits_two)."))
            .arg(two[0], two[1]),
        translated(
            QT_TRANSLATE_NOOP("ReliabilityReport",
                              "A result is the last line passed; on average it lies %1 to %2 logMAR from "
                              "the threshold (bias, positive on the worse side)."))
            .arg(bias[0], bias[1]),
    };
    for (const QString& sentence : sentences) {
        out << to_utf8(sentence) << '\n';
    }
}

// The school's screening: for true thresholds from decimal 0.1 to 1.6, the chance of each grade and
// of the grade the eye deserves.
constexpr int kScreeningRows = 13;  // logMAR 1.0 down to -0.2

double screening_threshold(int row) {
    // Counted in tenths, so that the row of decimal 1.0 is exactly logMAR 0 and deserves an A.
    return static_cast<double>(10 - row) / 10.0;
}

// The chance of a referral: grades B, C and D are referred.
double referred(const GradeChances& chances) {
    return 1 - chances[static_cast<std::size_t>(Grade::a)];
}

// The chance of a referral when every B is tested again and referred when the second grade is B or
// worse again; the two tests of one child are independent.
double referred_retesting_b(const GradeChances& chances) {
    const double b = chances[static_cast<std::size_t>(Grade::b)];
    return referred(chances) - b + b * referred(chances);
}

void write_screening_table(std::ostream& out, const Chart& chart, double spread, double lapse) {
    std::vector<std::string> headings{"threshold", "decimal"};
    for (const Grade grade : kGrades) {
        headings.push_back(grade_letter(grade));
    }
    headings.insert(headings.end(), {"right", "referred", "referred_retest_B"});
    const std::vector<std::size_t> widths = widths_of(headings);
    write_table_line(out, headings, widths);
    for (int row = 0; row < kScreeningRows; ++row) {
        const double threshold = screening_threshold(row);
        const double decimal = std::pow(10.0, -threshold);
        const GradeChances chances = grade_chances(chart, {threshold, spread, lapse});
        std::vector<std::string> cells{table_number(threshold, 3), table_number(decimal, 2)};
        for (const double chance : chances) {
            cells.push_back(table_number(chance, 3));
        }
        cells.push_back(table_number(chances[static_cast<std::size_t>(deserved_grade(decimal))], 3));
        cells.push_back(table_number(referred(chances), 3));
        cells.push_back(table_number(referred_retesting_b(chances), 3));
        write_table_line(out, cells, widths);
    }
}

GradeChances grade_chances_at(const Chart& chart, double decimal, double spread, double lapse) {
    return grade_chances(chart, {-std::log10(decimal), spread, lapse});
}

// The chance that an eye of this decimal acuity is graded within [best, worst].
double chance_of_grades(const GradeChances& chances, Grade best, Grade worst) {
    double sum = 0;
    for (auto grade = static_cast<std::size_t>(best); grade <= static_cast<std::size_t>(worst); ++grade) {
        sum += chances[grade];
    }
    return sum;
}

QString percent_text(double chance, std::string_view mark) {
    return to_qstring(format_fixed(chance * 100, 0, mark));
}

void write_screening_sentences(std::ostream& out, const Chart& chart, double spread, double lapse,
                               std::string_view mark) {
    const GradeChances at_0_6 = grade_chances_at(chart, 0.6, spread, lapse);
    const GradeChances at_0_8 = grade_chances_at(chart, 0.8, spread, lapse);
    const GradeChances at_0_9 = grade_chances_at(chart, 0.9, spread, lapse);
    const GradeChances at_1_2 = grade_chances_at(chart, 1.2, spread, lapse);
    const auto percent = [mark](double chance) { return percent_text(chance, mark); };
    const QString sentences[] = {
        model_sentence(spread, lapse, mark),
        translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                     "A child of decimal acuity 0.6, who deserves a C, is graded B or better "
                                     "%1 % of the time; one of 0.9, who deserves a B, is graded C or worse "
                                     "%2 % of the time."))
            .arg(percent(chance_of_grades(at_0_6, Grade::a, Grade::b)),
                 percent(chance_of_grades(at_0_9, Grade::c, Grade::d))),
        translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                     "Grades B, C and D are referred (referred): a child of 0.9 is graded A, "
                                     "and so not referred, %1 % of the time, one of 0.8 %2 %; a child of 1.2 "
                                     "is graded B or worse, and so referred, %3 % of the time."))
            .arg(percent(1 - referred(at_0_9)), percent(1 - referred(at_0_8)), percent(referred(at_1_2))),
        translated(
            QT_TRANSLATE_NOOP("ReliabilityReport",
                              "Testing every B again and referring when the second grade is B or worse "
                              "again (referred_retest_B), a child of 0.9 is not referred %1 % of the "
                              "time, one of 0.8 %2 %, and one of 1.2 is referred %3 % of the time."))
            .arg(percent(1 - referred_retesting_b(at_0_9)), percent(1 - referred_retesting_b(at_0_8)),
                 percent(referred_retesting_b(at_1_2))),
        translated(
            QT_TRANSLATE_NOOP("ReliabilityReport",
                              "Near a boundary between grades the grade falls on either side by chance "
                              "(the column right is lowest there): measure such an eye again.")),
    };
    for (const QString& sentence : sentences) {
        out << to_utf8(sentence) << '\n';
    }
    if (first_level(chart) == kSchoolLineCount) {
        // The first line tested is the smallest: three guesses of four pass it.
        const GradeChances at_0_1 = grade_chances_at(chart, 0.1, spread, lapse);
        out << to_utf8(
                   translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                                "From 1.0 down, a child who sees none of the lines and "
                                                "guesses passes 1.0 and is graded A %1 % of the time (the "
                                                "first row); from 0.3 up such a child would have to guess "
                                                "all three lines right."))
                       .arg(percent(at_0_1[static_cast<std::size_t>(Grade::a)])))
            << '\n';
    }
}

}  // namespace

void add_reliability_report_options(QCommandLineParser& parser) {
    const std::string mark = decimal_mark();
    parser.addOptions({
        {kReliability,
         translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                      "Prints how much the result of one measurement varies by "
                                      "chance, for a model observer, without opening a window."))},
        {kSpread,
         translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                      "With --reliability: the width of the observer's psychometric function "
                                      "(default %1, from probit fits of letter charts, PubMed 28211180)."))
             .arg(number_text(kDefaultSpread, mark)),
         QStringLiteral("logMAR")},
        {kLapse,
         translated(
             QT_TRANSLATE_NOOP("ReliabilityReport",
                               "With --reliability: the observer's share of slips at lines far above its "
                               "threshold (default %1: slips are rare, Arditi, J Vis 2004)."))
             .arg(number_text(kDefaultLapse, mark)),
         QStringLiteral("share")},
        {kDistribution,
         translated(QT_TRANSLATE_NOOP(
             "ReliabilityReport",
             "With --reliability: prints the chance of each result at each threshold instead."))},
    });
}

bool reliability_report_requested(const QCommandLineParser& parser) {
    return parser.isSet(kReliability) || parser.isSet(kSpread) || parser.isSet(kLapse) ||
           parser.isSet(kDistribution);
}

int run_reliability_report(const QCommandLineParser& parser, const Chart& chart, std::ostream& out,
                           std::ostream& err) {
    if (!parser.isSet(kReliability)) {
        complain(err, translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                                   "--spread, --lapse and --distribution are used with "
                                                   "--reliability only.")));
        return kBadInput;
    }
    const std::string mark = decimal_mark();
    const std::optional<double> spread =
        read_number_option(parser, spread_option(), kDefaultSpread, mark, err);
    if (!spread) {
        return kBadInput;
    }
    const std::optional<double> lapse =
        read_number_option(parser, lapse_option(mark), kDefaultLapse, mark, err);
    if (!lapse) {
        return kBadInput;
    }
    if (gives_grades(chart)) {
        if (parser.isSet(kDistribution)) {
            complain(err, translated(QT_TRANSLATE_NOOP("ReliabilityReport",
                                                       "--distribution is not used with --screening: its "
                                                       "table already gives the chance of each grade.")));
            return kBadInput;
        }
        write_screening_table(out, chart, *spread, *lapse);
        write_screening_sentences(out, chart, *spread, *lapse, mark);
        return 0;
    }
    const std::vector<ModelObserver> each = observers(chart.lines, *spread, *lapse);
    if (parser.isSet(kDistribution)) {
        write_distribution_table(out, chart, each);
        return 0;
    }
    std::vector<Reliability> rows;
    for (const ModelObserver& observer : each) {
        rows.push_back(reliability(observer, chart));
    }
    write_summary_table(out, rows);
    write_sentences(out, rows, *spread, *lapse, mark);
    return 0;
}

}  // namespace tivorel
