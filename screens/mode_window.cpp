#include "screens/mode_window.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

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
    // Beside the records window a mode screen lets it take clicks; the program keeps the top
    // screen's input away instead.
    setWindowModality(context_.run.records ? Qt::NonModal : Qt::ApplicationModal);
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
    keys_.assign(keys.begin(), keys.end());
    // Seen before the focused button, which would take the arrows to move the focus, and before
    // the toolkit's shortcuts, which on X11 cannot tell the number pad's digits from the others.
    qApp->installEventFilter(this);
}

namespace {

bool key_matches(const KeyButton& key, const QKeyEvent& pressed) {
    const Qt::KeyboardModifiers wanted = key.key.keyboardModifiers();
    const bool from_number_pad = pressed.modifiers().testFlag(Qt::KeypadModifier);
    return pressed.key() == key.key.key() && (pressed.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (from_number_pad || !wanted.testFlag(Qt::KeypadModifier));
}

}  // namespace

bool ModeWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || target == nullptr || target->window() != this ||
        qobject_cast<QLineEdit*>(focusWidget()) != nullptr) {
        return false;
    }
    const auto& pressed = static_cast<const QKeyEvent&>(*event);
    const auto key = std::find_if(keys_.begin(), keys_.end(), [&](const KeyButton& candidate) {
        return key_matches(candidate, pressed);
    });
    if (key == keys_.end()) {
        return false;
    }
    // A held key answers once; a hidden button (the pad in the result state) takes nothing.
    auto& button = control<QPushButton>(*this, key->button);
    if (!pressed.isAutoRepeat() && !button.isHidden()) {
        button.click();
    }
    return true;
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
