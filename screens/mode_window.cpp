#include "screens/mode_window.h"

#include <utility>

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "desktop/monitors.h"
#include "screens/control_table.h"

namespace tivorel {

ModeWindow::ModeWindow(const ModeContext& context, const QString& title, TwipsSize client_area,
                       Placement placement)
    : context_(context), placement_(placement) {
    design_window(*this, title, client_area);
}

ModeWindow::~ModeWindow() = default;

void ModeWindow::show_modal(const QScreen* monitor) {
    setWindowModality(Qt::ApplicationModal);
    if (placement_ == Placement::centred) {
        centre_on(*this, monitor);
    } else {
        place_as_new_window_on(*this, monitor);
    }
    show();
}

void ModeWindow::vanish() {
    stop_timers();
    hide();
}

WindowTimer& ModeWindow::make_timer(const QString& name, std::function<void()> on_tick) {
    timers_.push_back(context_.seams.make_timer(*this, name, std::move(on_tick)));
    return *timers_.back();
}

void ModeWindow::connect_navigation(ModeScreen other) {
    connect(&control<QPushButton>(*this, "Command2"), &QPushButton::clicked, this,
            &ModeWindow::return_to_top_screen);
    connect(&control<QPushButton>(*this, "Command1"), &QPushButton::clicked, this,
            [this, other] { switch_to(other); });
    connect(&control<QPushButton>(*this, "Command3"), &QPushButton::clicked, this, &ModeWindow::end_program);
}

void ModeWindow::connect_keys(std::span<const KeyButton> keys) {
    for (const auto& [key, name] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setAutoRepeat(false);
        QPushButton* button = &control<QPushButton>(*this, name);
        connect(shortcut, &QShortcut::activated, this, [this, button] {
            // A field takes the keys that edit it before any shortcut; the others it leaves, and
            // they must not step the chart while the examiner types.
            if (!button->isHidden() && qobject_cast<QLineEdit*>(focusWidget()) == nullptr) {
                button->click();
            }
        });
    }
}

void ModeWindow::return_to_top_screen() {
    close();
}

void ModeWindow::switch_to(ModeScreen other) {
    next_screen_ = other;
    close();
}

void ModeWindow::end_program() {
    context_.end_program();
}

void ModeWindow::set_presentation_controls(const PresentationControls& controls) {
    presentation_ = std::make_unique<ModeScreenPresentation>(controls, context_);
}

Outcome<Presentation, CalibrationError> ModeWindow::present(PresentationState& state) {
    return hyoji(*presentation_, state, context_.seams.random);
}

void ModeWindow::closeEvent(QCloseEvent* event) {
    // Nothing of the window may tick between its closing and its destruction.
    stop_timers();
    event->accept();
    emit closed();
}

void ModeWindow::stop_timers() {
    for (const std::unique_ptr<WindowTimer>& timer : timers_) {
        timer->stop();
    }
}

}  // namespace tivorel
