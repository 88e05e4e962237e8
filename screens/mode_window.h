#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QKeyCombination>
#include <QWidget>

#include "core/presentation.h"
#include "desktop/window_timer.h"
#include "screens/mode_context.h"
#include "screens/mode_presentation.h"
#include "screens/twips.h"

class QScreen;

namespace tivorel {

// A key that presses one of the window's buttons: what a wireless keyboard, a number pad or a
// presenter remote sends from across the room. A key with the keypad modifier is the number pad's
// alone; one without it is also the number pad's key that sends the same (its arrows with Num Lock
// off).
struct KeyButton {
    QKeyCombination key;
    std::string_view button;
};

enum class Placement {
    centred,         // in the middle of the monitor
    system_default,  // where the window system puts a new window, on that monitor
};

// What Form2 and Form4 share as windows: made afresh at each opening with their designed values,
// loaded, shown modally, and gone at closing with their timers. Their lasting fields live outside.
// The window owns every timer it makes and stops them all when it closes or the program ends.
class ModeWindow : public QWidget {
    Q_OBJECT

public:
    ModeWindow(const ModeContext& context, const QString& title, TwipsSize client_area, Placement placement);
    ~ModeWindow() override;

    // The Load step: runs once, after the controls are made and before the window is first shown.
    virtual void load() = 0;

    // Shows the window where its design puts it on the monitor given, the top screen's; until it
    // closes, no other window takes input.
    void show_modal(const QScreen* monitor);

    // The other mode screen, when the window closed to switch to it.
    std::optional<ModeScreen> next_screen() const { return next_screen_; }

    // The program is ending: the timers stop and the window goes, without its closing step.
    void vanish();

signals:
    // The window was closed (its return or switch button, or the close box).
    void closed();

protected:
    const ModeContext& context() const { return context_; }

    // A timer of this window, made through the seam; on_tick runs at every tick.
    WindowTimer& make_timer(const QString& name, std::function<void()> on_tick);

    // Command2 returns to the top screen, Command1 switches to `other`, Command3 ends the program.
    void connect_navigation(ModeScreen other);

    // Each key presses its button as a click does, while the button is shown: once per press, a
    // held key does not repeat. While a text field has the focus the keys are the field's.
    void connect_keys(std::span<const KeyButton> keys);

    bool eventFilter(QObject* watched, QEvent* event) override;

    void return_to_top_screen();
    void switch_to(ModeScreen other);
    void end_program();

    // The presentation step reaches the screen through these controls; call once, after making
    // them.
    void set_presentation_controls(const PresentationControls& controls);
    // One presentation (hyoji) with the screen's own two fields.
    Outcome<Presentation, CalibrationError> present(PresentationState& state);

    void closeEvent(QCloseEvent* event) override;

private:
    void stop_timers();

    ModeContext context_;
    Placement placement_;
    std::vector<std::unique_ptr<WindowTimer>> timers_;
    std::unique_ptr<ModeScreenPresentation> presentation_;
    std::optional<ModeScreen> next_screen_;
    std::vector<KeyButton> keys_;
};

}  // namespace tivorel
