#include "app/command_line.h"

#include <cstdio>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tivorel {
namespace {

constexpr int answered = 0;
// As the shells' own commands do for a command line they cannot use.
constexpr int usage_error = 2;

int print(std::FILE* stream, const QString& text, int exit_status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return exit_status;
}

int usage(const QString& problem) {
    const QString name = QCoreApplication::applicationName();
    return print(stderr,
                 u"%1: %2\nUsage: %1 [options]\nTry '%1 --help' for more information.\n"_s.arg(name, problem),
                 usage_error);
}

}  // namespace

std::optional<int> answer_on_terminal(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Shows a logMAR visual-acuity chart, one tumbling E at a time, sized for the viewing distance.\n"
        "Without options it opens its top screen."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Shows this help and ends."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Shows the version and ends."_s);
    parser.addOptions({help, version});

    if (!parser.parse(arguments)) {
        return usage(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage(u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        return print(stdout, parser.helpText(), answered);
    }
    if (parser.isSet(version)) {
        const QString line =
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return print(stdout, line + u'\n', answered);
    }
    return std::nullopt;
}

}  // namespace tivorel
