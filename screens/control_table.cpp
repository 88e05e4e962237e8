#include "screens/control_table.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QPushButton>

#include "assets/answer_picture.h"
#include "screens/picture_button.h"

namespace tivorel {

namespace {

QColor colour(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString text(std::u16string_view utf16) {
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

Qt::Alignment horizontal(Alignment alignment) {
    return alignment == Alignment::centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

void set_colour(QWidget& widget, QPalette::ColorRole role, const Rgb& rgb) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour(rgb));
    widget.setPalette(palette);
}

// A label whose caption starts at the top of its fixed box, as designed; its optional border is a
// single black line.
class CaptionLabel final : public QLabel {
public:
    CaptionLabel(const QString& caption, bool border, QWidget* parent)
        : QLabel(caption, parent), border_(border) {
        if (border_) {
            setContentsMargins(1, 1, 1, 1);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (border_) {
            QPainter painter(this);
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    bool border_;
};

// A rectangle or rounded rectangle drawn on the window, beneath the controls that lie on it.
class ShapeWidget final : public QWidget {
public:
    ShapeWidget(bool rounded, std::optional<Rgb> fill, int outline_width, QWidget* parent)
        : QWidget(parent), rounded_(rounded), fill_(fill), outline_width_(outline_width) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal inset = outline_width_ / 2.0;
        const QRectF outline = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.setPen(outline_width_ > 0
                           ? QPen(Qt::black, outline_width_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                           : QPen(Qt::NoPen));
        painter.setBrush(fill_ ? QBrush(colour(*fill_)) : QBrush(Qt::NoBrush));
        if (rounded_) {
            painter.setRenderHint(QPainter::Antialiasing);
            const qreal radius = std::min(width(), height()) / 8.0;
            painter.drawRoundedRect(outline, radius, radius);
        } else {
            painter.drawRect(outline);
        }
    }

private:
    bool rounded_;
    std::optional<Rgb> fill_;
    int outline_width_;
};

QWidget* make_label(const ControlSpec& spec, QWidget* parent) {
    auto* label = new CaptionLabel(text(spec.caption), spec.border, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | horizontal(spec.alignment));
    label->setIndent(0);
    label->setTextFormat(Qt::PlainText);
    if (spec.background) {
        label->setAutoFillBackground(true);
        set_colour(*label, QPalette::Window, *spec.background);
    }
    return label;
}

// Enter acts on the button that has the focus, as space does. Outside a dialog that never makes
// a button the window's default: Enter elsewhere clicks nothing.
QWidget* designed_button(QPushButton* button, const ControlSpec& spec) {
    button->setAutoDefault(true);
    if (spec.background) {
        set_colour(*button, QPalette::Button, *spec.background);
    }
    return button;
}

QWidget* make_button(const ControlSpec& spec, QWidget* parent) {
    return designed_button(new QPushButton(text(spec.caption), parent), spec);
}

// The picture tells the eye which way the button answers; the name tells assistive technology.
QString direction_name(Orientation orientation) {
    static const char16_t* const kNames[] = {u"上", u"右", u"下", u"左"};
    return orientation >= kUp && orientation <= kLeft ? QString::fromUtf16(kNames[orientation]) : QString();
}

QWidget* make_picture_button(const ControlSpec& spec, QWidget* parent, Optotype optotype) {
    const Orientation orientation = spec.picture.value_or(kUp);
    auto* button = new PictureButton(answer_button_picture(orientation, optotype), parent);
    button->setAccessibleName(direction_name(orientation));
    return designed_button(button, spec);
}

QWidget* make_text_field(const ControlSpec& spec, QWidget* parent) {
    auto* field = new QLineEdit(text(spec.caption), parent);
    field->setFrame(spec.border);
    field->setAlignment(Qt::AlignVCenter | horizontal(spec.alignment));
    return field;
}

QWidget* make_frame(const ControlSpec& spec, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    if (spec.background) {
        frame->setAutoFillBackground(true);
        set_colour(*frame, QPalette::Window, *spec.background);
    }
    return frame;
}

QWidget* make_widget(const ControlSpec& spec, QWidget* parent, Optotype optotype) {
    switch (spec.kind) {
        case ControlKind::label:
            return make_label(spec, parent);
        case ControlKind::button:
            return make_button(spec, parent);
        case ControlKind::picture_button:
            return make_picture_button(spec, parent, optotype);
        case ControlKind::text_field:
            return make_text_field(spec, parent);
        case ControlKind::frame:
            return make_frame(spec, parent);
        case ControlKind::rectangle:
        case ControlKind::rounded_rectangle:
            return new ShapeWidget(spec.kind == ControlKind::rounded_rectangle, spec.background,
                                   spec.outline_width, parent);
    }
    return nullptr;
}

bool is_input(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr;
}

}  // namespace

QString object_name(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QWidget& make_control(const ControlSpec& spec, QWidget& window, Optotype optotype) {
    QWidget* parent = spec.container.empty() ? &window : &control<QWidget>(window, spec.container);
    QWidget& widget = *make_widget(spec, parent, optotype);
    widget.setObjectName(object_name(spec.name));
    widget.setGeometry(pixels(spec.place));
    if (spec.font) {
        widget.setFont(screen_font(*spec.font));
    }
    if (spec.text_colour) {
        set_colour(widget, widget.foregroundRole(), *spec.text_colour);
    }
    if (!spec.tool_tip.empty()) {
        widget.setToolTip(text(spec.tool_tip));
    }
    widget.setVisible(spec.shown);
    return widget;
}

void make_controls(std::span<const ControlSpec> table, QWidget& window, Optotype optotype) {
    for (const ControlSpec& spec : table) {
        make_control(spec, window, optotype);
    }
}

void order_tabs(const QWidget& window, std::span<const std::string_view> names) {
    for (std::size_t i = 1; i < names.size(); ++i) {
        QWidget::setTabOrder(&control<QWidget>(window, names[i - 1]), &control<QWidget>(window, names[i]));
    }
    if (!names.empty()) {
        control<QWidget>(window, names.front()).setFocus();
    }
}

void keep_inputs_on_top(QWidget& window) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (is_input(*widget)) {
            widget->raise();
        }
    }
}

void design_window(QWidget& window, const QString& title, TwipsSize client_area) {
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window.setObjectName(title);
    window.setWindowTitle(title);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setFont(screen_font(kWindowDefaultFont));
    window.resize(pixels(client_area));
}

void keep_control_faces_uncached() {
    QPixmapCache::setCacheLimit(0);
}

void use_designed_control_style() {
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void hold_text(QLabel& label, const QRect& designed) {
    // Asked of the label's own layout, which breaks a line sooner than the text's advance says. It
    // widens only as far as that makes the text shorter: a line taller than the box stays as it is.
    QRect box = designed;
    if (label.heightForWidth(box.width()) > box.height()) {
        const int shortest = std::max(box.height(), label.heightForWidth(designed.right() + 1));
        while (label.heightForWidth(box.width()) > shortest && box.left() > 0) {
            box.setLeft(box.left() - 1);
        }
    }
    label.setGeometry(box);
}

}  // namespace tivorel
