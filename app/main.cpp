#include <QApplication>

#include "app/session_platform.h"
#include "core/random_source.h"
#include "screens/desktop_bell.h"
#include "screens/hard_copy.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "screens/window_timer.h"

int main(int argc, char* argv[]) {
    tivorel::prefer_x11_in_wayland_session(argc, argv);
    QApplication application(argc, argv);
    tivorel::SystemBell x_bell;
    tivorel::DesktopBell bell(x_bell);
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
