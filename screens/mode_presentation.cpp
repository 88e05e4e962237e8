#include "screens/mode_presentation.h"

#include <algorithm>

#include <QFontMetrics>
#include <QStyle>

#include "core/screening.h"
#include "screens/control_table.h"
#include "screens/core_text.h"

namespace tivorel {

namespace {

// Room for text in a line edit: its width less the frame, the text margins, the toolkit's own
// two-pixel margin on each side and the cursor.
int text_room(const QLineEdit& field) {
    const int frame =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field) : 0;
    const QMargins margins = field.textMargins();
    constexpr int kToolkitMargin = 2;
    constexpr int kCursorWidth = 1;
    return field.width() - 2 * frame - margins.left() - margins.right() - 2 * kToolkitMargin - kCursorWidth;
}

// Every image of the optotype, an Image1(k) or a flanker, is made here, so all are drawn alike.
OptotypeImage& make_image(QWidget& window, const TwipsRect& designed, Orientation orientation,
                          const RunSetup& run, const QString& name) {
    auto* image = new OptotypeImage(orientation, designed, &window, run.optotype, run.edges);
    image->setObjectName(name);
    image->set_shown(false);
    return *image;
}

QString flank_name(Flank flank) {
    switch (flank) {
        case Flank::left:
            return QStringLiteral("left");
        case Flank::right:
            return QStringLiteral("right");
        case Flank::above:
            return QStringLiteral("above");
        case Flank::below:
            return QStringLiteral("below");
    }
    return {};
}

// Where the right-hand column of both mode screens begins: the measurement screen's result
// sentence at 12000 twips, the manual screen's distance and stepping buttons beyond.
constexpr float kRightColumnTwips = 12000;

// The image that the window draws first, beneath the others.
QWidget* lowest_of(const QWidget& window, const OptotypeImages& images) {
    for (QObject* child : window.children()) {
        if (std::find(images.begin(), images.end(), child) != images.end()) {
            return static_cast<QWidget*>(child);
        }
    }
    return nullptr;
}

}  // namespace

// A distance too long for its designed field (1500 cm in the measurement screen's small box) is
// drawn in a smaller size of the designed font rather than cut: the examiner and the hard copy must
// show every digit. A text that fits keeps the designed size.
void fit_text(QLineEdit& field, const QFont& designed) {
    constexpr int kSmallestPixels = 8;
    QFont font = designed;
    while (font.pixelSize() > kSmallestPixels &&
           QFontMetrics(font).horizontalAdvance(field.text()) > text_room(field)) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    field.setFont(font);
}

QScrollBar& make_level_holder(QWidget& window, const TwipsRect& place, Level last) {
    auto* holder = new QScrollBar(Qt::Vertical, &window);
    holder->setObjectName(object_name("VScroll1"));
    holder->setRange(kFirstLevel, last);
    holder->setValue(kFirstLevel);
    holder->setGeometry(pixels(place));
    holder->hide();
    return *holder;
}

OptotypeImages make_optotype_images(QWidget& window, const TwipsRect& designed, const RunSetup& run) {
    OptotypeImages images{};
    for (Orientation k = 0; k < kOrientationCount; ++k) {
        images[static_cast<std::size_t>(k)] =
            &make_image(window, designed, k, run, QStringLiteral("Image1(%1)").arg(k));
    }
    return images;
}

FlankerImages make_flanker_images(QWidget& window, const TwipsRect& designed, const OptotypeImages& images,
                                  const RunSetup& run) {
    FlankerImages flankers{};
    if (run.crowding != Crowding::crowded) {
        return flankers;
    }
    QWidget* beneath = lowest_of(window, images);
    for (std::size_t i = 0; i < flankers.size(); ++i) {
        OptotypeImage& flanker =
            make_image(window, designed, kUp, run, QStringLiteral("Flanker(%1)").arg(flank_name(kFlanks[i])));
        flanker.set_flank(kFlanks[i], kRightColumnTwips);
        if (beneath != nullptr) {
            flanker.stackUnder(beneath);
        }
        flankers[i] = &flanker;
    }
    return flankers;
}

ModeScreenPresentation::ModeScreenPresentation(const PresentationControls& controls,
                                               const ModeContext& context)
    : controls_(controls), context_(context), designed_distance_font_(controls.distance->font()) {
    if (has_level_captions()) {
        designed_captions_ = {controls.logmar_caption->geometry(), controls.decimal_caption->geometry()};
    }
}

Level ModeScreenPresentation::level() const {
    return static_cast<Level>(controls_.level->value());
}

ChartLines ModeScreenPresentation::lines() const {
    return context_.run.chart.lines;
}

std::optional<int> ModeScreenPresentation::place_in_line() const {
    if (controls_.counters == nullptr || !each_direction_once_a_line(context_.run.chart)) {
        return std::nullopt;
    }
    return answers_at_line(*controls_.counters);
}

Crowding ModeScreenPresentation::crowding() const {
    return context_.run.crowding;
}

CalibrationTexts ModeScreenPresentation::calibration_texts() const {
    return context_.calibration_texts();
}

std::string ModeScreenPresentation::decimal_mark() const {
    return tivorel::decimal_mark();
}

void ModeScreenPresentation::set_distance_text(const std::string& text) {
    const QString distance = to_qstring(text);
    controls_.distance->setText(distance);
    // The fit depends on the text alone, as the field's size and font never change; measuring the
    // text again at every presentation was most of the step's work.
    if (distance != fitted_distance_) {
        fit_text(*controls_.distance, designed_distance_font_);
        fitted_distance_ = distance;
    }
    // Should it still not fit, the leading digits are the ones in view.
    controls_.distance->home(false);
}

bool ModeScreenPresentation::has_level_captions() const {
    return controls_.logmar_caption != nullptr && controls_.decimal_caption != nullptr;
}

void ModeScreenPresentation::set_level_caption(LevelCaption which, const std::string& text) {
    const QString shown = to_qstring(text);
    QLabel& label = caption(which);
    label.setText(shown);
    // Measured only when the text changes, as for the distance.
    const auto index = static_cast<std::size_t>(which);
    if (shown != held_captions_[index]) {
        hold_text(label, designed_captions_[index]);
        held_captions_[index] = shown;
    }
}

void ModeScreenPresentation::show_level_caption(LevelCaption which) {
    caption(which).show();
}

void ModeScreenPresentation::hide_image(Orientation k) {
    image(k).set_shown(false);
}

void ModeScreenPresentation::set_image_height(Orientation k, float twips) {
    image(k).set_twips_height(twips);
}

void ModeScreenPresentation::set_image_width(Orientation k, float twips) {
    image(k).set_twips_width(twips);
}

void ModeScreenPresentation::set_image_left(Orientation k, float twips) {
    image(k).set_twips_left(twips);
}

void ModeScreenPresentation::set_image_top(Orientation k, float twips) {
    image(k).set_twips_top(twips);
}

void ModeScreenPresentation::show_image(Orientation k) {
    image(k).set_shown(true);
}

void ModeScreenPresentation::hide_flankers() {
    for (OptotypeImage* flanker : controls_.flankers) {
        flanker->set_shown(false);
    }
}

void ModeScreenPresentation::show_flankers(const FlankerOrientations& orientations,
                                           const OptotypeGeometry& optotype) {
    for (std::size_t i = 0; i < controls_.flankers.size(); ++i) {
        OptotypeImage& flanker = *controls_.flankers[i];
        flanker.set_orientation(orientations[i]);
        flanker.set_twips_height(optotype.height);
        flanker.set_twips_width(optotype.width);
        flanker.set_twips_left(optotype.left);
        flanker.set_twips_top(optotype.top);
        flanker.set_shown(true);
    }
}

void ModeScreenPresentation::beep() {
    context_.seams.bell.ring();
}

OptotypeImage& ModeScreenPresentation::image(Orientation orientation) const {
    return *controls_.images.at(static_cast<std::size_t>(orientation));
}

QLabel& ModeScreenPresentation::caption(LevelCaption which) const {
    return which == LevelCaption::logmar ? *controls_.logmar_caption : *controls_.decimal_caption;
}

}  // namespace tivorel
