#include <QApplication>

#include "app/command_line.h"
#include "app/identity.h"
#include "core/random_source.h"
#include "screens/hard_copy.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "screens/window_timer.h"

namespace {

// The desktop matches the windows to the menu entry by these names.
void name_the_program() {
    QCoreApplication::setApplicationName(QStringLiteral("tivorel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tivorel::identity::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tivorel::identity::desktop_id));
}

// --help and --version answer without a display, so the command line is read before the
// application of the windows, which needs one, exists.
std::optional<int> read_command_line(int& argc, char* argv[]) {
    const QCoreApplication reader(argc, argv);
    return tivorel::answer_on_terminal(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char* argv[]) {
    name_the_program();
    if (const std::optional<int> exit_status = read_command_line(argc, argv)) {
        return *exit_status;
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
