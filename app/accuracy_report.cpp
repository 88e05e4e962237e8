#include "app/accuracy_report.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include "app/report_kit.h"
#include "assets/drawing_accuracy.h"
#include "core/acuity.h"
#include "core/calibration.h"
#include "screens/core_text.h"

namespace tivorel {

namespace {

using namespace Qt::StringLiterals;

// The report's sentences in the language of the command line; the table stays as it is in every
// language, since scripts read it.
QString translated(const char* text) {
    return QCoreApplication::translate("AccuracyReport", text);
}

const QString kAccuracy = QStringLiteral("accuracy");
const QString kPixelRatio = QStringLiteral("pixel-ratio");

// No desktop scales further; a larger number is a slip of the keyboard.
constexpr double kLargestPixelRatio = 8;

struct CalibrationOption {
    QString name;
    CalibrationField field;
    const char* expected;
};

const CalibrationOption kCalibrationOptions[] = {
    {QStringLiteral("distance"), CalibrationField::distance,
     QT_TRANSLATE_NOOP("AccuracyReport",
                       "the distance from the eyes to the screen in centimetres, 0 or more")},
    {QStringLiteral("vertical"), CalibrationField::vertical,
     QT_TRANSLATE_NOOP("AccuracyReport",
                       "the measured height of the top screen's square in millimetres, more than 0")},
    {QStringLiteral("horizontal"), CalibrationField::horizontal,
     QT_TRANSLATE_NOOP("AccuracyReport",
                       "the measured width of the top screen's square in millimetres, more than 0")},
};

constexpr const char* kPixelRatioExpected = QT_TRANSLATE_NOOP(
    "AccuracyReport",
    "the device pixels to one logical pixel of the desktop (its scale), more than 0 and at most 8");

// The option's number, checked as the top screen checks its field; says why on err when unusable.
std::optional<double> read_calibration_option(const QCommandLineParser& parser,
                                              const CalibrationOption& option, std::string_view mark,
                                              std::ostream& err) {
    const std::string text = to_utf8(parser.value(option.name));
    const auto reading = read_calibration_field(option.field, text, mark);
    if (!reading) {
        complain(err, option.name, text, problem_text(reading.error()), translated(option.expected));
        return std::nullopt;
    }
    return reading.value();
}

std::optional<Calibration> read_calibration_options(const QCommandLineParser& parser, std::string_view mark,
                                                    std::ostream& err) {
    Calibration calibration;
    double* numbers[] = {&calibration.distance_cm, &calibration.vertical_mm, &calibration.horizontal_mm};
    for (std::size_t i = 0; i < std::size(kCalibrationOptions); ++i) {
        const CalibrationOption& option = kCalibrationOptions[i];
        if (!parser.isSet(option.name)) {
            complain(err, option.name, std::nullopt,
                     translated(QT_TRANSLATE_NOOP("AccuracyReport", "is missing")),
                     translated(option.expected));
            return std::nullopt;
        }
        const std::optional<double> number = read_calibration_option(parser, option, mark, err);
        if (!number) {
            return std::nullopt;
        }
        *numbers[i] = *number;
    }
    return calibration;
}

std::optional<double> read_pixel_ratio(const QCommandLineParser& parser, std::string_view mark,
                                       std::ostream& err) {
    const NumberOption pixel_ratio{
        kPixelRatio, {.zero_allowed = false, .highest = kLargestPixelRatio}, translated(kPixelRatioExpected)};
    return read_number_option(parser, pixel_ratio, 1.0, mark, err);
}

// Each column as wide as its heading. The ring's detail is its gap.
std::vector<std::string> headings(Optotype optotype) {
    const std::string detail = optotype == Optotype::landolt_ring ? "gap" : "band";
    return {
        "level",
        "logMAR",
        "decimal",
        "width_px",
        "drawn_width",
        "drawn_height",
        "narrowest_" + detail,
        "widest_" + detail,
        detail + "_error_%",
        "within_5%",
        "iso8596_error_%",
    };
}

// Whole pixels as counted; sub-pixel edges' effective widths to a hundredth of a pixel.
std::string drawn_size(int pixels, double effective, EdgeRule edges, std::string_view mark) {
    return edges == EdgeRule::subpixel ? format_fixed(effective, 2, mark) : std::to_string(pixels);
}

void write_table(std::ostream& out, const ChartDrawing& chart, Optotype optotype, std::string_view mark) {
    const std::vector<std::string> heading_line = headings(optotype);
    std::vector<std::size_t> widths;
    for (const std::string& heading : heading_line) {
        widths.push_back(heading.size());
    }
    write_table_line(out, heading_line, widths);
    for (const LevelDrawing& row : chart) {
        write_table_line(out,
                         {
                             std::to_string(row.level),
                             row.logmar,
                             row.decimal,
                             format_fixed(row.computed_width, 2, mark),
                             drawn_size(row.drawn_width, row.effective_width, row.edges, mark),
                             drawn_size(row.drawn_height, row.effective_height, row.edges, mark),
                             drawn_size(row.narrowest_band, row.narrowest_effective, row.edges, mark),
                             drawn_size(row.widest_band, row.widest_effective, row.edges, mark),
                             format_fixed(row.worst_band_error * 100, 1, mark),
                             row.within_tolerance() ? "ok" : "over",
                             format_fixed(row.worst_standard_error * 100, 1, mark),
                         },
                         widths);
    }
}

void write_smallest_level(std::ostream& out, const DrawingAccuracy& accuracy, const QLocale& language) {
    if (!accuracy.smallest_within_tolerance) {
        out << to_utf8(
                   translated(QT_TRANSLATE_NOOP("AccuracyReport", "Smallest level drawn within 5 %: none.")))
            << '\n';
        return;
    }
    const LevelDrawing& row =
        accuracy.levels[static_cast<std::size_t>(*accuracy.smallest_within_tolerance - kFirstLevel)];
    const char* sentence =
        accuracy.larger_levels_over.empty()
            ? QT_TRANSLATE_NOOP("AccuracyReport",
                                "Smallest level drawn within 5 %: %1 (logMAR %2, decimal acuity %3).")
            : QT_TRANSLATE_NOOP("AccuracyReport",
                                "Smallest level drawn within 5 %: %1 (logMAR %2, decimal acuity %3); larger "
                                "levels over 5 %: %4.");
    QString text =
        translated(sentence).arg(QString::number(row.level), to_qstring(row.logmar), to_qstring(row.decimal));
    if (!accuracy.larger_levels_over.empty()) {
        QStringList levels;
        for (const Level level : accuracy.larger_levels_over) {
            levels.append(QString::number(level));
        }
        // "7, 8, and 9", "7、8、9": a list as the language of the sentence writes one.
        text = text.arg(language.createSeparatedList(levels));
    }
    out << to_utf8(text) << '\n';
}

// The chart's own size is not ISO 8596's angle; the lines that are still within 5 % of that angle.
void write_levels_within_standard(std::ostream& out, const DrawingAccuracy& accuracy,
                                  const QLocale& language) {
    QStringList levels;
    for (const Level level : accuracy.levels_within_standard) {
        levels.append(QString::number(level));
    }
    const QString sentence =
        levels.isEmpty()
            ? translated(
                  QT_TRANSLATE_NOOP("AccuracyReport",
                                    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR "
                                    "minutes of arc): none."))
            : translated(
                  QT_TRANSLATE_NOOP("AccuracyReport",
                                    "Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR "
                                    "minutes of arc): %1."))
                  .arg(language.createSeparatedList(levels));
    out << to_utf8(sentence) << '\n';
}

QString distance_text(const std::optional<double>& distance_cm, std::string_view mark) {
    return distance_cm ? translated(QT_TRANSLATE_NOOP("AccuracyReport", "from %1 cm on"))
                             .arg(to_qstring(format_fixed(*distance_cm, 0, mark)))
                       : translated(QT_TRANSLATE_NOOP("AccuracyReport", "at no distance"));
}

// Bands of 10 pixels can still be drawn 9 % off; the line says so by giving both distances. The
// ring's gap is one band of the same width.
void write_band_distances(std::ostream& out, const DrawingAccuracy& accuracy, Optotype optotype,
                          std::string_view mark) {
    const QString sentence = translated(
        optotype == Optotype::landolt_ring
            ? QT_TRANSLATE_NOOP(
                  "AccuracyReport",
                  "Every gap of every level is at least 10 device pixels wide %1; at least 18 wide, "
                  "and so within 5 % however the pixels fall, %2.")
            : QT_TRANSLATE_NOOP("AccuracyReport",
                                "Every band of every level is at least 10 device pixels wide %1; at least 18 "
                                "wide, and so within 5 % however the pixels fall, %2."));
    out << to_utf8(sentence.arg(distance_text(accuracy.distance_for_wide_bands, mark),
                                distance_text(accuracy.distance_for_true_bands, mark)))
        << '\n';
}

// The flankers are drawn by the same rule as the optotype, so the table holds for them too.
void write_crowding_note(std::ostream& out) {
    out << to_utf8(translated(QT_TRANSLATE_NOOP(
               "AccuracyReport",
               "Crowded (字づまり): four flankers of the same size stand left, right, above and below at an "
               "edge-to-edge gap of half the side (2.5 stroke widths); the flankers and their gaps are drawn "
               "by the same rule as the optotype, so every figure is as true as the table says.")))
        << '\n';
}

}  // namespace

void add_accuracy_report_options(QCommandLineParser& parser) {
    parser.addOptions({
        {kAccuracy, translated(QT_TRANSLATE_NOOP("AccuracyReport",
                                                 "Prints how truly each level is drawn for a calibration, in "
                                                 "whole pixels or as --subpixel draws it, without opening a "
                                                 "window."))},
        {QStringLiteral("distance"),
         translated(QT_TRANSLATE_NOOP("AccuracyReport",
                                      "Distance from the eyes to the screen: the top screen starts with it "
                                      "in its field, or --accuracy reports for it.")),
         QStringLiteral("cm")},
        {QStringLiteral("vertical"),
         translated(QT_TRANSLATE_NOOP("AccuracyReport",
                                      "Measured height of the top screen's square: the top screen starts "
                                      "with it in its field, or --accuracy reports for it.")),
         QStringLiteral("mm")},
        {QStringLiteral("horizontal"),
         translated(QT_TRANSLATE_NOOP("AccuracyReport",
                                      "Measured width of the top screen's square: the top screen starts "
                                      "with it in its field, or --accuracy reports for it.")),
         QStringLiteral("mm")},
        {kPixelRatio,
         translated(QT_TRANSLATE_NOOP(
             "AccuracyReport",
             "With --accuracy: the desktop's scale, device pixels to a logical pixel (default 1).")),
         QStringLiteral("ratio")},
    });
}

bool accuracy_report_requested(const QCommandLineParser& parser) {
    return parser.isSet(kAccuracy) || parser.isSet(kPixelRatio);
}

bool calibration_given(const QCommandLineParser& parser) {
    return std::any_of(std::begin(kCalibrationOptions), std::end(kCalibrationOptions),
                       [&](const CalibrationOption& option) { return parser.isSet(option.name); });
}

std::optional<CalibrationTexts> read_starting_calibration(const QCommandLineParser& parser,
                                                          std::ostream& err) {
    CalibrationTexts texts;
    std::string* fields[] = {&texts.distance, &texts.vertical, &texts.horizontal};
    for (std::size_t i = 0; i < std::size(kCalibrationOptions); ++i) {
        const CalibrationOption& option = kCalibrationOptions[i];
        if (!parser.isSet(option.name)) {
            continue;
        }
        if (!read_calibration_option(parser, option, decimal_mark(), err)) {
            return std::nullopt;
        }
        *fields[i] = to_utf8(parser.value(option.name));
    }
    return texts;
}

int run_accuracy_report(const QCommandLineParser& parser, const RunSetup& run, const QLocale& language,
                        std::ostream& out, std::ostream& err) {
    if (!parser.isSet(kAccuracy)) {
        complain(err, translated(QT_TRANSLATE_NOOP("AccuracyReport",
                                                   "--pixel-ratio is used with --accuracy only.")));
        return kBadInput;
    }
    const std::string mark = decimal_mark();
    const std::optional<Calibration> calibration = read_calibration_options(parser, mark, err);
    if (!calibration) {
        return kBadInput;
    }
    const std::optional<double> pixel_ratio = read_pixel_ratio(parser, mark, err);
    if (!pixel_ratio) {
        return kBadInput;
    }
    const DrawingAccuracy accuracy =
        drawing_accuracy(*calibration, *pixel_ratio, mark, run.optotype, run.chart.lines, run.edges);
    write_table(out, accuracy.levels, run.optotype, mark);
    write_smallest_level(out, accuracy, language);
    write_band_distances(out, accuracy, run.optotype, mark);
    write_levels_within_standard(out, accuracy, language);
    if (run.crowding == Crowding::crowded) {
        write_crowding_note(out);
    }
    return 0;
}

}  // namespace tivorel
