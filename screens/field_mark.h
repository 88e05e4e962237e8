#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QString>

namespace tivorel {

// The mark on a text field whose value cannot be used: a tinted background and a tool tip that
// says what is expected. The text is never touched. Whether the value can be used is for the chart
// logic to say; once it can, clear() gives the field back its own tool tip and colours.
class FieldMark final : public QObject {
public:
    // The mark lives as long as the field.
    FieldMark(QLineEdit& field, QString hint);

    // Marks the field and hands it the keyboard focus with its whole text selected.
    void mark();
    // Marks the field and leaves the focus and the selection alone, for a field that is checked at
    // every edit while the user types in it.
    void mark_in_place();
    void clear();
    bool is_marked() const { return marked_; }

    static QColor tint();

private:
    QLineEdit& field_;
    QString hint_;
    QString own_tool_tip_;
    QPalette own_palette_;
    bool marked_ = false;
};

}  // namespace tivorel
