#include "screens/program.h"

#include <utility>

#include <QEventLoop>

#include "desktop/fonts.h"
#include "desktop/monitors.h"
#include "screens/control_table.h"
#include "screens/form1.h"
#include "screens/form2.h"
#include "screens/form4.h"
#include "screens/mode_window.h"

namespace tivorel {

Program::Program(Seams seams, RunSetup run) : seams_(std::move(seams)), run_(run) {
    install_japanese_font_fallbacks();
    keep_control_faces_uncached();
    use_designed_control_style();
    form1_ = std::make_unique<Form1>(run_);
    QObject::connect(form1_.get(), &Form1::mode_screen_wanted, form1_.get(),
                     [this](ModeScreen screen) { run_mode_screens(screen); });
    QObject::connect(form1_.get(), &Form1::end_wanted, form1_.get(), [this] { end(); });
}

Program::~Program() = default;

void Program::start() {
    centre_on(*form1_, form1_->screen());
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
    window->show_modal(monitor_of(*form1_));
    modal_run.exec(QEventLoop::DialogExec);
    open_window_ = nullptr;
    modal_run_ = nullptr;
    return ended_ ? std::nullopt : window->next_screen();
}

std::unique_ptr<ModeWindow> Program::make_window(ModeScreen screen) {
    const ModeContext context{seams_, [this] { return form1_->calibration_texts(); }, [this] { end(); },
                              run_};
    if (screen == ModeScreen::manual) {
        return std::make_unique<Form2>(form2_, context);
    }
    return std::make_unique<Form4>(form4_, context);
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
