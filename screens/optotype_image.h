#pragma once

#include <optional>

#include <QRectF>
#include <QWidget>

#include "assets/figure.h"
#include "core/geometry.h"
#include "core/presentation.h"
#include "core/types.h"
#include "screens/twips.h"

namespace tivorel {

// Image1(k) of a mode screen: the E (or the optotype given) opening toward k, stretched to a box that
// the presentation step gives in fractional twips of the window. The box is kept exactly as given
// and mapped to whole device pixels; the window clips what lies outside it. A box of no size, or
// one with an infinite or undefined number, shows nothing; no value is an error.
//
// Whether the image shows its E is its own state, not the widget's visibility: the widget stays
// shown with its window and takes no room while its E is hidden. Showing a widget makes the
// toolkit ask the X server where the pointer is, a round trip in every presentation while the
// pointer rests on the window (docs/performance.md).
//
// A flanker of a crowded presentation is such an image told its flank: it is given the box of the
// optotype it flanks and stands beside it (flanker_pixel_box), drawn by the same rule, and is cut
// where the window's right-hand column begins.
class OptotypeImage final : public QWidget {
public:
    OptotypeImage(Orientation orientation, const TwipsRect& designed, QWidget* parent,
                  Optotype optotype = Optotype::tumbling_e, EdgeRule edges = EdgeRule::whole_pixels);

    Orientation orientation() const { return orientation_; }
    Optotype optotype() const { return optotype_; }

    // A flanker's orientation is drawn at each presentation.
    void set_orientation(Orientation orientation);
    void set_flank(Flank flank, float cut_right_twips);

    // Shown when made. A hidden image keeps the box it is given and takes it when shown again.
    void set_shown(bool shown);
    bool shown() const { return shown_; }

    void set_twips_height(float twips);
    void set_twips_width(float twips);
    void set_twips_left(float twips);
    void set_twips_top(float twips);

    float twips_height() const { return height_; }
    float twips_width() const { return width_; }
    float twips_left() const { return left_; }
    float twips_top() const { return top_; }

    // The box in logical pixels of the window, its edges on whole device pixels (with sub-pixel
    // edges, where the twips put it); empty when nothing is shown.
    QRectF pixel_box() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRectF painted_area() const;
    void place();

    Orientation orientation_;
    Optotype optotype_;
    std::optional<Flank> flank_;
    float cut_right_ = 0;  // twips, a flanker's only
    EdgeRule edges_;
    float height_;
    float width_;
    float left_;
    float top_;
    bool shown_ = true;
};

}  // namespace tivorel
