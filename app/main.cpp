#include <iostream>

#include <QApplication>

#include "app/accuracy_report.h"
#include "core/random_source.h"
#include "screens/hard_copy.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "screens/window_timer.h"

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
    tivorel::SystemPrinter printer;
    tivorel::Program program({.bell = bell,
                              .random = random,
                              .make_timer = tivorel::make_precise_timer,
                              .printer = printer,
                              .exit_event_loops = [] { QCoreApplication::exit(0); }});
    program.start();
    return QApplication::exec();
}
