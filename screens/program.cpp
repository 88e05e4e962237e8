#include "screens/program.h"

#include <utility>

#include <QEventLoop>
#include <QPixmapCache>

#include "screens/control_table.h"
#include "screens/fonts.h"
#include "screens/mode_window.h"

namespace tivorel {

Program::Program(Seams seams, TimerFactory make_timer, HardCopyPrinter* printer)
    : seams_(std::move(seams)), make_timer_(std::move(make_timer)), printer_(printer) {
    install_japanese_font_fallbacks();
    // Qt 6.4's Fusion style caches each button's face under a key made from its palette's serial
    // number, and every opening of a mode screen makes new palettes: the cache drops the old faces
    // but keeps every key for good, some 5 KB an opening. A face costs little to draw each time.
    QPixmapCache::setCacheLimit(0);
    form1_ = std::make_unique<Form1>(*this);
}

Program::~Program() = default;

void Program::start() {
    centre_on_screen(*form1_);
    form1_->show();
}

void Program::run_mode_screens(ModeScreen first) {
    std::optional<ModeScreen> next = first;
    while (next && !ended_) {
        next = run_modal(*next);
    }
}

std::optional<ModeScreen> Program::run_modal(ModeScreen screen) {
    const std::unique_ptr<ModeWindow> window = make_window(screen);
    window->load();
    QEventLoop modal_run;
    QObject::connect(window.get(), &ModeWindow::closed, &modal_run, &QEventLoop::quit);
    open_window_ = window.get();
    modal_run_ = &modal_run;
    window->show_modal();
    modal_run.exec(QEventLoop::DialogExec);
    open_window_ = nullptr;
    modal_run_ = nullptr;
    return ended_ ? std::nullopt : window->next_screen();
}

std::unique_ptr<ModeWindow> Program::make_window(ModeScreen screen) {
    const ModeContext context{seams_.bell, seams_.random, [this] { return form1_->calibration_texts(); },
                              [this] { end(); }};
    if (screen == ModeScreen::manual) {
        return std::make_unique<Form2>(form2_, context, make_timer_);
    }
    return std::make_unique<Form4>(form4_, context, printer_, make_timer_);
}

void Program::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (open_window_ != nullptr) {
        open_window_->vanish();
    }
    form1_->hide();
    if (modal_run_ != nullptr) {
        modal_run_->quit();
    }
    seams_.exit_event_loops();
}

}  // namespace tivorel
