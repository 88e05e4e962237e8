#include "screens/picture_button.h"

#include <utility>

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tivorel {

PictureButton::PictureButton(QImage picture, QWidget* parent)
    : QPushButton(parent), picture_(std::move(picture)) {}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QPoint corner((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    if (isDown()) {
        corner += QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setClipRect(face);
    painter.drawImage(corner, picture_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.setClipping(false);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace tivorel
