#include "screens/optotype_image.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "assets/optotype.h"
#include "assets/pixel_box.h"

namespace tivorel {

namespace {

// Where the window can show anything, in logical pixels: more than any screen, small enough for
// a widget's geometry.
const QRectF kVisibleArea(0, 0, 1 << 15, 1 << 15);

}  // namespace

OptotypeImage::OptotypeImage(Orientation orientation, const TwipsRect& designed, QWidget* parent,
                             Optotype optotype, EdgeRule edges)
    : QWidget(parent),
      orientation_(orientation),
      optotype_(optotype),
      edges_(edges),
      height_(static_cast<float>(designed.height)),
      width_(static_cast<float>(designed.width)),
      left_(static_cast<float>(designed.left)),
      top_(static_cast<float>(designed.top)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void OptotypeImage::set_orientation(Orientation orientation) {
    orientation_ = orientation;
    update();
}

void OptotypeImage::set_flank(Flank flank, float cut_right_twips) {
    flank_ = flank;
    cut_right_ = cut_right_twips;
    place();
}

void OptotypeImage::set_shown(bool shown) {
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    place();
}

void OptotypeImage::set_twips_height(float twips) {
    height_ = twips;
    place();
}

void OptotypeImage::set_twips_width(float twips) {
    width_ = twips;
    place();
}

void OptotypeImage::set_twips_left(float twips) {
    left_ = twips;
    place();
}

void OptotypeImage::set_twips_top(float twips) {
    top_ = twips;
    place();
}

QRectF OptotypeImage::pixel_box() const {
    const QRectF box = image_box({.height = height_, .width = width_, .left = left_, .top = top_},
                                 devicePixelRatioF(), edges_);
    return flank_ ? flanker_pixel_box(box, *flank_, devicePixelRatioF(), edges_) : box;
}

QRectF OptotypeImage::painted_area() const {
    const QRectF box = pixel_box();
    // A widget at a fractional scale starts within a device pixel, and its clip takes whole device
    // pixels: a logical pixel more on each side keeps every pixel an unrounded figure touches.
    return edges_ == EdgeRule::subpixel && !box.isEmpty() ? box.adjusted(-1, -1, 1, 1) : box;
}

void OptotypeImage::place() {
    // A hidden image takes no room, so that showing it repaints its new box alone. Intersecting
    // first keeps every number that becomes an int within range.
    QRectF area = kVisibleArea;
    if (flank_) {
        const double ratio = devicePixelRatioF();
        area.setRight(std::clamp(std::round(device_pixels(cut_right_, ratio)) / ratio, 0.0, area.right()));
    }
    setGeometry(shown_ ? (painted_area() & area).toAlignedRect() : QRect());
    update();
}

void OptotypeImage::paintEvent(QPaintEvent* event) {
    const QRectF box = pixel_box();
    // Only what the window shows is ever drawn, however large the box.
    const QRect exposed = event->rect() & parentWidget()->rect().translated(-pos());
    if (box.isEmpty() || exposed.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRect(exposed);
    paint_optotype(painter, box.translated(-pos()), orientation_, optotype_, edges_);
}

void OptotypeImage::showEvent(QShowEvent* event) {
    // The pixel ratio is known for sure once the window is on its screen.
    place();
    QWidget::showEvent(event);
}

}  // namespace tivorel
