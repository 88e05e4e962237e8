#include <QApplication>

#include "core/random_source.h"
#include "screens/program.h"
#include "screens/seams.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tivorel::SystemBell bell;
    tivorel::ClockedRandomSource random;
    tivorel::Program program({bell, random, [] { QCoreApplication::exit(0); }});
    program.start();
    return QApplication::exec();
}
