#include "assets/answer_picture.h"

#include <QPainter>

#include "assets/figure.h"

namespace tivorel {

namespace {

// The small E has its own grid of bands 8, 8, 7, 8 and 7 pixels wide, the same in both directions;
// it does not follow the rounding of the large optotype.
constexpr BandEdges kAnswerBandEdges = {9, 17, 25, 32, 40, 47};

}  // namespace

QImage answer_button_picture(Orientation orientation) {
    QImage picture(kAnswerPictureSide, kAnswerPictureSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const QRect& part : black_parts(orientation, kAnswerBandEdges, kAnswerBandEdges)) {
        painter.fillRect(part, Qt::black);
    }
    return picture;
}

}  // namespace tivorel
