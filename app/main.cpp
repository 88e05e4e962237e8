#include <QApplication>

#include "core/random_source.h"
#include "screens/hard_copy.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "screens/window_timer.h"

int main(int argc, char* argv[]) {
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
