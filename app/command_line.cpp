#include "app/command_line.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include "app/accuracy_report.h"
#include "app/reliability_report.h"
#include "app/user_guide.h"
#include "desktop/record_files.h"
#include "desktop/terminal.h"
#include "desktop/text_encoding.h"

using namespace Qt::StringLiterals;

namespace tivorel {
namespace {

// QCommandLineParser's own texts that the command line shows, here so that lupdate carries them
// into the program's translations: a build for another desktop may have none of Qt's own.
[[maybe_unused]] constexpr const char* kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

QString translated(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

constexpr int answered = 0;
// As the shells' own commands do for a command line they cannot use.
constexpr int usage_error = 2;

int print(std::FILE* stream, const QString& text, int exit_status) {
    write_text(stream, text);
    return exit_status;
}

// The reports write UTF-8; the terminal is given it in its own characters.
int print_report(const std::function<int(std::ostream& out, std::ostream& err)>& report) {
    std::ostringstream out;
    std::ostringstream err;
    const int exit_status = report(out, err);
    print(stdout, QString::fromStdString(out.str()), exit_status);
    return print(stderr, QString::fromStdString(err.str()), exit_status);
}

// The optotypes by the names --optotype takes.
struct OptotypeName {
    QStringView name;
    Optotype optotype;
};
constexpr OptotypeName kOptotypeNames[] = {
    {u"e", Optotype::tumbling_e},
    {u"landolt", Optotype::landolt_ring},
};

std::optional<Optotype> optotype_named(QStringView name) {
    for (const OptotypeName& known : kOptotypeNames) {
        if (known.name.compare(name, Qt::CaseInsensitive) == 0) {
            return known.optotype;
        }
    }
    return std::nullopt;
}

// --record takes the FILE that follows it and asks for one when none does, which the parser's
// options cannot say: the FILE is taken out before the parser reads the rest.
struct RecordArgument {
    QStringList rest;
    std::optional<QString> file;
};

RecordArgument take_record_file(const QStringList& arguments) {
    RecordArgument taken;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(u"--record="_s)) {
            taken.rest << u"--record"_s;
            taken.file = argument.mid(9);
        } else if (argument == u"--record"_s && i + 1 < arguments.size() &&
                   !arguments[i + 1].startsWith(u'-')) {
            taken.rest << argument;
            taken.file = arguments[++i];
        } else {
            taken.rest << argument;
        }
    }
    return taken;
}

int usage(const QString& problem) {
    const QString name = QCoreApplication::applicationName();
    const QString text = translated(QT_TRANSLATE_NOOP(
        "CommandLine", "%1: %2\nUsage: %1 [options]\nTry '%1 --help' for more information.\n"));
    return print(stderr, text.arg(name, problem), usage_error);
}

// The command line's texts in the user's language while it answers, when the program has them.
class Translation {
public:
    Translation() {
        if (translator_.load(QLocale(), u"tivorel"_s, u"_"_s, u":/i18n"_s)) {
            QCoreApplication::installTranslator(&translator_);
            language_ = QLocale(translator_.language()).name().section(u'_', 0, 0);
        }
    }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;
    // The language's code ("ja"), empty for the program's own English.
    const QString& language() const { return language_; }
    QLocale locale() const { return language_.isEmpty() ? QLocale(QLocale::English) : QLocale(language_); }

private:
    QTranslator translator_;
    QString language_;
};

}  // namespace

namespace {

QString sheet_refusal_text(const QString& file, const SheetRefusal& refusal) {
    if (!refusal.problem) {
        return translated(QT_TRANSLATE_NOOP("CommandLine", "Cannot read the class list '%1': %2."))
            .arg(file, refusal.system_error);
    }
    const QString line = QString::number(refusal.problem->line);
    switch (refusal.problem->kind) {
        case SheetProblemKind::too_large:
            return translated(QT_TRANSLATE_NOOP("CommandLine", "'%1' is over 10 MB: it is not a class list."))
                .arg(file);
        case SheetProblemKind::too_many_rows:
            return translated(
                       QT_TRANSLATE_NOOP("CommandLine",
                                         "'%1' has over 100,000 rows (line %2): it is not a class list."))
                .arg(file, line);
        case SheetProblemKind::not_text:
            return translated(
                       QT_TRANSLATE_NOOP("CommandLine",
                                         "'%1' is not text (line %2): give a class list saved as CSV."))
                .arg(file, line);
        case SheetProblemKind::unknown_encoding:
            return translated(
                       QT_TRANSLATE_NOOP("CommandLine",
                                         "'%1', line %2: neither UTF-8 nor Shift_JIS (code page 932); save "
                                         "the list from Excel as CSV."))
                .arg(file, line);
        case SheetProblemKind::unclosed_quote:
            return translated(
                       QT_TRANSLATE_NOOP("CommandLine", "'%1', line %2: a quote that is never closed."))
                .arg(file, line);
    }
    return file;
}

}  // namespace

std::optional<QString> open_class_list(RecordSetup& records) {
    SystemDisk disk;
    Outcome<OpenedSheet, SheetRefusal> opened = open_sheet(disk, records.file, cp932_codec());
    if (!opened) {
        const QString refusal = sheet_refusal_text(records.file, opened.error());
        print(stderr, QCoreApplication::applicationName() + u": "_s + refusal + u'\n', usage_error);
        return refusal;
    }
    records.opened = std::make_shared<const OpenedSheet>(*opened);
    return std::nullopt;
}

CommandLineRequest read_command_line(const QStringList& all_arguments) {
    const RecordArgument record_argument = take_record_file(all_arguments);
    const QStringList& arguments = record_argument.rest;
    const Translation translation;
    QCommandLineParser parser;
    parser.setApplicationDescription(translated(
        QT_TRANSLATE_NOOP("CommandLine",
                          "Shows a logMAR visual-acuity chart, one tumbling E (or Landolt ring) "
                          "at a time,\n"
                          "sized for the viewing distance. Without options it opens its top screen.")));
    const QCommandLineOption help({u"h"_s, u"help"_s},
                                  translated(QT_TRANSLATE_NOOP("CommandLine", "Shows this help and ends.")));
    const QCommandLineOption version(
        {u"v"_s, u"version"_s}, translated(QT_TRANSLATE_NOOP("CommandLine", "Shows the version and ends.")));
    const QCommandLineOption optotype(
        u"optotype"_s,
        translated(
            QT_TRANSLATE_NOOP("CommandLine",
                              "Shows the optotype given: e, the tumbling E (the default), or landolt, the "
                              "Landolt ring; also with --accuracy.")),
        u"e|landolt"_s, u"e"_s);
    const QCommandLineOption screening(
        u"screening"_s, translated(QT_TRANSLATE_NOOP(
                            "CommandLine",
                            "The school's screening by the 370 method: the lines of decimal 0.3, 0.7 "
                            "and 1.0, each passed at three right answers of four, and the grade A to "
                            "D; the Landolt ring unless --optotype e is given. Also with --accuracy "
                            "and --reliability.")));
    const QCommandLineOption descending(
        u"descending"_s,
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --screening: the lines from 1.0 down, as the school's manual "
                                     "allows: a passed line ends the test with its grade, a failed one moves "
                                     "to the next larger line.")));
    const QCommandLineOption decimal(
        u"decimal"_s, translated(QT_TRANSLATE_NOOP(
                          "CommandLine",
                          "The clinic's decimal chart: fourteen lines from decimal 0.1 to 2.0 (0.1, "
                          "0.15, 0.2 .. 1.0, 1.2, 1.5, 2.0), the result in decimal acuity; the Landolt "
                          "ring unless --optotype e is given. Also with --accuracy and --reliability.")));
    const QCommandLineOption mirror(
        u"mirror"_s, translated(QT_TRANSLATE_NOOP("CommandLine",
                                                  "The person reads the chart in a mirror: the answer keys "
                                                  "← and → (and the number pad's 4 and 6) change places.")));
    const QCommandLineOption subpixel(
        u"subpixel"_s,
        translated(QT_TRANSLATE_NOOP(
            "CommandLine",
            "Draws every edge of the optotype where its size puts it, the pixels on an edge grey by "
            "the share they cover, so that small lines keep their true width; also with --accuracy.")));
    const QCommandLineOption crowded(
        u"crowded"_s,
        translated(QT_TRANSLATE_NOOP(
            "CommandLine",
            "The optotype among four of its kind and size, left, right, above and below at a gap of half "
            "its side, each in its own direction (a crowded chart); only the middle one is answered. Also "
            "with --accuracy.")));
    const QCommandLineOption record(
        u"record"_s, translated(QT_TRANSLATE_NOOP("CommandLine",
                                                  "--record FILE: keeps each result in the class list\n"
                                                  "FILE (CSV, as Excel saves it) in its columns 右裸眼,\n"
                                                  "右矯正, 左裸眼 and 左矯正 and in a log beside it, and\n"
                                                  "opens the records window. A FILE not there yet is\n"
                                                  "made; without FILE a file dialog asks for one. Also\n"
                                                  "with --screening, --descending, --decimal, --optotype,\n"
                                                  "--mirror, --crowded, --subpixel and --distance,\n"
                                                  "--vertical and --horizontal.")));
    parser.addOptions(
        {help, version, optotype, screening, descending, decimal, mirror, crowded, record, subpixel});
    add_accuracy_report_options(parser);
    add_reliability_report_options(parser);

    if (!parser.parse(arguments)) {
        return {usage(parser.errorText())};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {usage(translated(QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument '%1'."))
                          .arg(parser.positionalArguments().constFirst()))};
    }
    if (parser.isSet(help)) {
        const QString guide = translated(QT_TRANSLATE_NOOP("CommandLine", "User guide: %1\n"))
                                  .arg(user_guide_path(translation.language()));
        return {print(stdout, parser.helpText() + u'\n' + guide, answered)};
    }
    if (parser.isSet(version)) {
        const QString line =
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return {print(stdout, line + u'\n', answered)};
    }
    const QString optotype_name = parser.value(optotype);
    const std::optional<Optotype> chosen = optotype_named(optotype_name);
    if (!chosen) {
        return {
            usage(translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown optotype '%1': give e or landolt."))
                      .arg(optotype_name))};
    }
    if (parser.isSet(screening) && parser.isSet(decimal)) {
        return {usage(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--screening and --decimal are two charts: give one of them.")))};
    }
    if (parser.isSet(descending) && !parser.isSet(screening)) {
        return {usage(
            translated(QT_TRANSLATE_NOOP("CommandLine", "--descending is used with --screening only.")))};
    }
    RunSetup run{.optotype = *chosen,
                 .mirrored = parser.isSet(mirror),
                 .crowding = parser.isSet(crowded) ? Crowding::crowded : Crowding::single,
                 .edges = parser.isSet(subpixel) ? EdgeRule::subpixel : EdgeRule::whole_pixels};
    if (parser.isSet(screening) || parser.isSet(decimal)) {
        run.chart = parser.isSet(decimal)      ? kDecimalChart
                    : parser.isSet(descending) ? kSchoolScreeningTopDown
                                               : kSchoolScreening;
        // The school's and the clinic's charts show the Landolt ring.
        if (!parser.isSet(optotype)) {
            run.optotype = Optotype::landolt_ring;
        }
    }
    const bool accuracy = accuracy_report_requested(parser);
    const bool reliability = reliability_report_requested(parser);
    if (accuracy && reliability) {
        return {usage(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "The options of --accuracy and of --reliability cannot be used together.")))};
    }
    if (calibration_given(parser) && reliability) {
        return {usage(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--distance, --vertical and --horizontal cannot be used with --reliability.")))};
    }
    // The staircase's chain is the same whatever surrounds the optotype: the report would tell
    // nothing of crowding, and should not seem to.
    if (reliability && run.crowding == Crowding::crowded) {
        return {usage(translated(
            QT_TRANSLATE_NOOP("CommandLine",
                              "--crowded is not used with --reliability: the measurement runs the same chain "
                              "with flankers as without, and the report models no crowding.")))};
    }
    if (parser.isSet(record) && (accuracy || reliability)) {
        return {usage(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--record cannot be used with the options of --accuracy or --reliability.")))};
    }
    if (accuracy) {
        return {print_report([&](std::ostream& out, std::ostream& err) {
            return run_accuracy_report(parser, run, translation.locale(), out, err);
        })};
    }
    if (reliability) {
        return {print_report([&](std::ostream& out, std::ostream& err) {
            return run_reliability_report(parser, run.chart, out, err);
        })};
    }
    std::ostringstream unusable;
    const std::optional<CalibrationTexts> calibration = read_starting_calibration(parser, unusable);
    if (!calibration) {
        return {print(stderr, QString::fromStdString(unusable.str()), usage_error)};
    }
    run.calibration = *calibration;
    if (parser.isSet(record)) {
        run.records = RecordSetup{};
        if (record_argument.file) {
            run.records->file = QFileInfo(*record_argument.file).absoluteFilePath();
            if (open_class_list(*run.records)) {
                return {usage_error};
            }
        }
    }
    return {std::nullopt, run};
}

}  // namespace tivorel
