#pragma once

#include <QImage>
#include <QPushButton>

namespace tivorel {

// A push button that shows a picture instead of a caption. The picture is drawn unscaled in the
// middle of the button's face and cut by the face's edge, so a picture larger than the button
// loses its margin first.
class PictureButton final : public QPushButton {
public:
    PictureButton(QImage picture, QWidget* parent);

    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace tivorel
