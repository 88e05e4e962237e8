#include "screens/field_mark.h"

#include <utility>

namespace tivorel {

FieldMark::FieldMark(QLineEdit& field, QString hint)
    : QObject(&field), field_(field), hint_(std::move(hint)) {}

QColor FieldMark::tint() {
    return QColor(255, 214, 214);
}

void FieldMark::mark() {
    mark_in_place();
    field_.setFocus(Qt::OtherFocusReason);
    field_.selectAll();
}

void FieldMark::mark_in_place() {
    if (!marked_) {
        own_tool_tip_ = field_.toolTip();
        own_palette_ = field_.palette();
        QPalette tinted = own_palette_;
        tinted.setColor(QPalette::Base, tint());
        field_.setPalette(tinted);
        field_.setToolTip(hint_);
        marked_ = true;
    }
}

void FieldMark::clear() {
    if (marked_) {
        field_.setPalette(own_palette_);
        field_.setToolTip(own_tool_tip_);
        marked_ = false;
    }
}

}  // namespace tivorel
