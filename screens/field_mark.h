#pragma once

#include <functional>

#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QString>

namespace tivorel {

// The mark on a text field whose value cannot be used: a tinted background and a tool tip that
// says what is expected. The text is never touched. The mark goes by itself as soon as the field
// holds a usable value again, and the field gets back its own tool tip and colours.
class FieldMark final : public QObject {
public:
    using Usable = std::function<bool(const QString& text)>;

    // The mark lives as long as the field.
    FieldMark(QLineEdit& field, QString hint, Usable usable);

    // Marks the field and hands it the keyboard focus with its whole text selected.
    void mark();
    // Marks the field and leaves the focus and the selection alone, for a field that is checked at
    // every edit while the user types in it.
    void mark_in_place();
    bool is_marked() const { return marked_; }

    static QColor tint();

private:
    void clear_if_usable();

    QLineEdit& field_;
    QString hint_;
    Usable usable_;
    QString own_tool_tip_;
    QPalette own_palette_;
    bool marked_ = false;
};

}  // namespace tivorel
