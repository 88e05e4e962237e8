// Resident memory of the whole program while a user opens and closes the mode screens, the way a
// clinic uses it all day: top screen -> manual -> top screen -> measurement -> top screen.
// Usage: bench_memory [cycles [warm-up cycles]]   (1000 and 150 unless given)
// Runs in an X server (xcb), so the windows are really shown and painted.
// Prints the resident set after the warm-up and every 100 cycles, then the growth in KiB.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "core/random_source.h"
#include "screens/control_table.h"
#include "screens/form1.h"
#include "screens/hard_copy.h"
#include "screens/program.h"
#include "screens/seams.h"
#include "screens/window_timer.h"

namespace tivorel {
namespace {

class SilentBell final : public Bell {
public:
    void ring() override {}
};

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Opens a mode screen from the top screen and, once the window system shows it, goes back by its
// トップ画面へ.
void open_and_close(Form1& top, const char* mode_button) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        QWidget* screen = QApplication::activeModalWidget();
        if (screen != nullptr && screen->windowHandle() != nullptr && screen->windowHandle()->isExposed()) {
            control<QPushButton>(*screen, "Command2").click();
        }
    });
    poll.start(1);
    control<QPushButton>(top, mode_button).click();
    poll.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void cycle(Form1& top) {
    open_and_close(top, "Command1");
    open_and_close(top, "Command2");
}

}  // namespace
}  // namespace tivorel

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int warm_up = argc > 2 ? std::atoi(argv[2]) : 150;

    tivorel::SilentBell bell;
    tivorel::ClockedRandomSource random;
    tivorel::SystemPrinter printer;  // never asked: the benchmark prints nothing
    tivorel::Program program({.bell = bell,
                              .random = random,
                              .make_timer = tivorel::make_precise_timer,
                              .printer = printer,
                              .exit_event_loops = [] {}});
    program.start();
    tivorel::Form1& top = program.top_screen();

    for (int i = 0; i < warm_up; ++i) {
        tivorel::cycle(top);
    }
    const long after_warm_up = tivorel::resident_kib();
    std::printf("accessibility %s\n", QAccessible::isActive() ? "on" : "off");
    std::printf("after %d warm-up cycles: %ld KiB\n", warm_up, after_warm_up);
    for (int i = 1; i <= cycles; ++i) {
        tivorel::cycle(top);
        if (i % 100 == 0) {
            std::printf("after %d more cycles: %ld KiB\n", i, tivorel::resident_kib());
        }
    }
    std::printf("growth over %d cycles: %ld KiB\n", cycles, tivorel::resident_kib() - after_warm_up);
    return 0;
}
