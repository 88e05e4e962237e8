#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <QLabel>
#include <QString>
#include <QWidget>

#include "assets/figure.h"
#include "core/types.h"
#include "desktop/fonts.h"
#include "screens/twips.h"

namespace tivorel {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

enum class ControlKind {
    label,  // caption breaks into lines inside its fixed box; what does not fit is cut
    button,
    picture_button,     // shows its picture instead of a caption
    text_field,         // single line
    frame,              // container without caption; its controls name it as their container
    rectangle,          // drawn only, takes no input
    rounded_rectangle,  // drawn only, takes no input
};

enum class Alignment { left, centre };

// One row of a window's design table. Fields left out keep the control's standard look.
struct ControlSpec {
    ControlKind kind = ControlKind::label;
    std::string_view name{};           // "Label2(3)", "Command1": the widget's object name
    std::u16string_view caption{};     // caption or initial text
    TwipsRect place{};                 // in the window's client area, or in the container
    std::optional<FontSpec> font{};    // none: the window's default font
    std::optional<Rgb> text_colour{};  // none: the system's
    std::optional<Rgb> background{};   // labels: opaque; buttons: face; frames and shapes: fill
    bool border = false;               // labels: single line; text fields: standard sunken border
    Alignment alignment = Alignment::left;
    std::u16string_view tool_tip{};
    std::string_view container{};  // name of the frame that holds the control
    int outline_width = 0;         // shapes: a solid black outline this many pixels wide, inside
    bool shown = true;
    // Picture buttons: the answer pad's small figure, opening this way, instead of a caption.
    std::optional<Orientation> picture{};
};

// Makes the control of one row as a child of window, or of its container made by an earlier row.
// Picture buttons show the small figure of optotype.
QWidget& make_control(const ControlSpec& spec, QWidget& window, Optotype optotype = Optotype::tumbling_e);
void make_controls(std::span<const ControlSpec> table, QWidget& window,
                   Optotype optotype = Optotype::tumbling_e);

QString object_name(std::string_view name);

// The control called name; a missing one is a programming error.
template <typename Widget>
Widget& control(const QWidget& window, std::string_view name) {
    auto* widget = window.findChild<Widget*>(object_name(name));
    if (widget == nullptr) {
        qFatal("%s has no control %.*s", qUtf8Printable(window.objectName()), static_cast<int>(name.size()),
               name.data());
    }
    return *widget;
}

// Gives the label its designed box, or one widened to the left, where the design leaves room, when
// its text would not fit ("logMAR -0.30以下"): a result or caption cut short would be misread.
void hold_text(QLabel& label, const QRect& designed);

// Buttons and text fields lie above labels, shapes and images, whatever the order they were made in.
void keep_inputs_on_top(QWidget& window);

// Chains the named controls in this tab order (hidden ones are skipped by the toolkit) and gives
// the first of them the keyboard focus, as when the window opens.
void order_tabs(const QWidget& window, std::span<const std::string_view> names);

// An ordinary sizable top-level window with minimize, maximize and close boxes and the toolkit's
// default icon; title (also the object name), white background, client area and default font.
void design_window(QWidget& window, const QString& title, TwipsSize client_area);

// Qt 6.4's Fusion style caches each button's face under a key made from its palette's serial
// number, and every opening of a mode screen makes new palettes: the cache drops the old faces
// but keeps every key for good, some 5 KB an opening. A face costs little to draw each time.
// Program-wide; call once before the first window.
void keep_control_faces_uncached();

// The controls carry their designed colours, which native styles (Windows' among them) ignore:
// every desktop draws them in Qt's own Fusion style. Program-wide; call before the first window.
void use_designed_control_style();

}  // namespace tivorel
