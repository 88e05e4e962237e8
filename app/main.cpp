#include <iostream>

#include <QApplication>

#include "app/accuracy_report.h"
#include "core/random_source.h"
#include "screens/program.h"
#include "screens/seams.h"

namespace {

QStringList command_line(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The report needs no display: it runs before any application object exists.
    if (const QStringList arguments = command_line(argc, argv); tivorel::names_accuracy_report(arguments)) {
        return tivorel::accuracy_report_main(arguments, std::cout, std::cerr);
    }
    QApplication application(argc, argv);
    tivorel::SystemBell bell;
    tivorel::ClockedRandomSource random;
    tivorel::Program program({bell, random, [] { QCoreApplication::exit(0); }});
    program.start();
    return QApplication::exec();
}
