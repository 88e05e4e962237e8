#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/identity.h"
#include "core/random_source.h"
#include "desktop/desktop_bell.h"
#include "desktop/first_frame.h"
#include "desktop/hard_copy.h"
#include "desktop/record_saver.h"
#include "desktop/seams.h"
#include "desktop/session_platform.h"
#include "desktop/terminal.h"
#include "desktop/toolkit_language.h"
#include "desktop/window_timer.h"
#include "screens/form1.h"
#include "screens/program.h"

namespace {

// The desktop matches the windows to the menu entry by these names.
void name_the_program() {
    QCoreApplication::setApplicationName(QStringLiteral("tivorel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tivorel::identity::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tivorel::identity::desktop_id));
}

// Long enough for a print system that answers to take a hard copy asked for just before END.
constexpr std::chrono::milliseconds kLastHardCopyWait{1000};

// --help and --version answer without a display, so the command line is read before the
// application of the windows, which needs one, exists.
tivorel::CommandLineRequest read_arguments(int& argc, char* argv[]) {
    const QCoreApplication reader(argc, argv);
    return tivorel::read_command_line(QCoreApplication::arguments());
}

// As for a command line the program cannot use.
constexpr int kUsageError = 2;

// --record without FILE: the desktop's file dialog asks for the class list; a new name makes one.
// Nothing, or the status to end with.
std::optional<int> ask_for_class_list(tivorel::RunSetup& run) {
    if (!run.records || run.records->opened) {
        return std::nullopt;
    }
    QString file = QFileDialog::getSaveFileName(nullptr, QStringLiteral("記録する名簿（CSV）"), QString(),
                                                QStringLiteral("CSV (*.csv);;* (*)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) {
        return 0;
    }
    // A new name typed without its extension is the CSV file Excel opens by a double click.
    if (QFileInfo(file).suffix().isEmpty() && !QFileInfo::exists(file)) {
        file += QStringLiteral(".csv");
    }
    run.records->file = file;
    if (const std::optional<QString> refusal = tivorel::open_class_list(*run.records)) {
        QMessageBox::critical(nullptr, QStringLiteral("記録"), *refusal);
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    name_the_program();
    tivorel::write_to_starting_terminal();
    const tivorel::CommandLineRequest request = read_arguments(argc, argv);
    if (request.exit_status) {
        return *request.exit_status;
    }
    tivorel::prefer_x11_in_wayland_session(argc, argv);
    QApplication application(argc, argv);
    tivorel::speak_users_language_in_toolkit(application);
    tivorel::RunSetup run = request.run;
    if (const std::optional<int> status = ask_for_class_list(run)) {
        return *status;
    }
    tivorel::SystemBell x_bell;
    tivorel::DesktopBell bell(x_bell);
    tivorel::ClockedRandomSource random;
    tivorel::SystemPrinter printer;
    tivorel::Program program({.bell = bell,
                              .random = random,
                              .make_timer = tivorel::make_precise_timer,
                              .printer = printer,
                              .exit_event_loops = [] { QCoreApplication::exit(0); }},
                             run);
    // The top screen does not wait for the sound library and server; a click on it comes later.
    tivorel::call_after_first_frame(program.top_screen(), [&bell] { bell.connect_to_sound_server(); });
    program.start();
    const int exit_status = QApplication::exec();
    if (!tivorel::hard_copies_sent_within(kLastHardCopyWait) ||
        !tivorel::record_saves_done_within(kLastHardCopyWait)) {
        // A thread waiting on a print system that never answers can be neither stopped nor
        // joined, and what it uses must outlive it: the process ends here, destroying nothing.
        std::fflush(nullptr);
        std::_Exit(exit_status);
    }
    return exit_status;
}
