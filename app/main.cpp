#include <QApplication>

#include "app/session_platform.h"
#include "core/random_source.h"
#include "screens/desktop_bell.h"
#include "screens/program.h"
#include "screens/seams.h"

int main(int argc, char* argv[]) {
    tivorel::prefer_x11_in_wayland_session(argc, argv);
    QApplication application(argc, argv);
    tivorel::SystemBell x_bell;
    tivorel::DesktopBell bell(x_bell);
    tivorel::ClockedRandomSource random;
    tivorel::Program program({bell, random, [] { QCoreApplication::exit(0); }});
    program.start();
    return QApplication::exec();
}
