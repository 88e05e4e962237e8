#include "app/command_line.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "app/accuracy_report.h"
#include "app/reliability_report.h"
#include "app/user_guide.h"
#include "desktop/terminal.h"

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

CommandLineRequest read_command_line(const QStringList& arguments) {
    const Translation translation;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Shows a logMAR visual-acuity chart, one tumbling E (or Landolt ring) "
                                     "at a time, sized for the viewing\n"
                                     "distance. Without options it opens its top screen.")));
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
    parser.addOptions({help, version, optotype, screening, mirror, subpixel});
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
    RunSetup run{.optotype = *chosen,
                 .mirrored = parser.isSet(mirror),
                 .edges = parser.isSet(subpixel) ? EdgeRule::subpixel : EdgeRule::whole_pixels};
    if (parser.isSet(screening)) {
        run.chart = kSchoolScreening;
        // The school's charts show the Landolt ring.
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
    if (accuracy) {
        return {print_report([&](std::ostream& out, std::ostream& err) {
            return run_accuracy_report(parser, run.optotype, run.chart.lines, run.edges, translation.locale(),
                                       out, err);
        })};
    }
    if (reliability) {
        return {print_report([&](std::ostream& out, std::ostream& err) {
            return run_reliability_report(parser, run.chart, out, err);
        })};
    }
    return {std::nullopt, run};
}

}  // namespace tivorel
