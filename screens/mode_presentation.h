#pragma once

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "core/presentation.h"
#include "core/staircase.h"
#include "screens/mode_context.h"
#include "screens/optotype_image.h"
#include "screens/twips.h"

namespace tivorel {

using OptotypeImages = std::array<OptotypeImage*, kOrientationCount>;
// A crowded run's flankers, in the order of kFlanks; none in a single one.
using FlankerImages = std::array<OptotypeImage*, kFlankCount>;

// The controls of a mode screen that the presentation step reads and writes.
struct PresentationControls {
    QScrollBar* level = nullptr;        // VScroll1
    QLineEdit* distance = nullptr;      // Text1
    QLabel* logmar_caption = nullptr;   // Label7, only on the manual screen
    QLabel* decimal_caption = nullptr;  // Label11, only on the manual screen
    OptotypeImages images{};            // Image1(0) .. Image1(3)
    // Only the measurement screen's: its rule's counters, which tell a line's presentations.
    const StaircaseCounters* counters = nullptr;
    FlankerImages flankers{};  // only in a crowded run
};

// VScroll1: a scroll bar the user never sees, holding the level 1..last (11 on the logMAR chart),
// designed value 1. Setting its value notifies valueChanged synchronously, also when the program
// sets it.
QScrollBar& make_level_holder(QWidget& window, const TwipsRect& place, Level last = kLastLevel);

// Shows the whole text of a fixed-size field, in a smaller size of its designed font if need be.
void fit_text(QLineEdit& field, const QFont& designed);

// Image1(0) .. Image1(3) of the run's optotype, drawn by its edge rule, at their designed place, all
// hidden (OptotypeImage::shown).
OptotypeImages make_optotype_images(QWidget& window, const TwipsRect& designed, const RunSetup& run);

// A crowded run's four flankers, hidden, made as the images are and lying where they lie: beneath
// the buttons and fields, over or under the same labels as the optotype. They are cut where the
// right-hand column begins, so that they never cover the answer pad, the stepping buttons, the
// distance or the result. Call once the window's images are stacked. A single run has none.
FlankerImages make_flanker_images(QWidget& window, const TwipsRect& designed, const OptotypeImages& images,
                                  const RunSetup& run);

// The presentation step's view of a mode screen: its controls, the bell, the top screen's fields
// and the regional decimal mark.
class ModeScreenPresentation final : public PresentationScreen {
public:
    ModeScreenPresentation(const PresentationControls& controls, const ModeContext& context);

    Level level() const override;
    ChartLines lines() const override;
    std::optional<int> place_in_line() const override;
    Crowding crowding() const override;
    CalibrationTexts calibration_texts() const override;
    std::string decimal_mark() const override;
    void set_distance_text(const std::string& text) override;
    bool has_level_captions() const override;
    void set_level_caption(LevelCaption caption, const std::string& text) override;
    void show_level_caption(LevelCaption caption) override;
    void hide_image(Orientation image) override;
    void set_image_height(Orientation image, float twips) override;
    void set_image_width(Orientation image, float twips) override;
    void set_image_left(Orientation image, float twips) override;
    void set_image_top(Orientation image, float twips) override;
    void show_image(Orientation image) override;
    void hide_flankers() override;
    void show_flankers(const FlankerOrientations& orientations, const OptotypeGeometry& optotype) override;
    void beep() override;

private:
    OptotypeImage& image(Orientation orientation) const;
    QLabel& caption(LevelCaption caption) const;

    PresentationControls controls_;
    ModeContext context_;
    QFont designed_distance_font_;
    QString fitted_distance_;                 // the distance text the field's font was last fitted to
    std::array<QRect, 2> designed_captions_;  // the logMAR caption's and the decimal one's
    std::array<QString, 2> held_captions_;    // the texts their boxes were last fitted to
};

}  // namespace tivorel
