#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calibration.h"
#include "core/chart.h"
#include "core/geometry.h"
#include "core/random_source.h"
#include "core/types.h"

namespace tivorel {

// Whether the optotype is shown alone or among flankers, which bring out the crowding that a
// single optotype misses in amblyopia.
enum class Crowding {
    single,   // 字ひとつ
    crowded,  // 字づまり: four flankers of the same kind and size around the optotype
};

// "字ひとつ" or "字づまり", as the records name the presentation.
std::string_view presentation_name(Crowding crowding);

// Where the flankers stand around the optotype, in this order.
enum class Flank { left, right, above, below };
inline constexpr int kFlankCount = 4;
inline constexpr std::array<Flank, kFlankCount> kFlanks{Flank::left, Flank::right, Flank::above,
                                                        Flank::below};

// The edge-to-edge gap between the optotype and each flanker, in sides of the optotype: half a
// side, two and a half stroke widths, as Norgett and Siderov spaced their chart.
inline constexpr double kFlankerGapInSides = 0.5;

// Each flanker's orientation, in the order of kFlanks.
using FlankerOrientations = std::array<Orientation, kFlankCount>;

// Everything one presentation sets on a mode screen.
struct Presentation {
    std::string distance_text;  // Form1's distance text, character for character
    std::string logmar_label;   // "logMAR 1.0"
    std::string decimal_label;  // "（小数視力 0.10）"
    Orientation orientation = kUp;
    OptotypeGeometry geometry;
    // Only in a crowded presentation.
    std::optional<FlankerOrientations> flankers;
};

// An orientation other than zenkai; each of the three others is equally likely.
Orientation draw_orientation(Orientation zenkai, RandomSource& random);

// The four orientations in a random order that does not start with zenkai; each such order is
// equally likely.
using LineOrder = std::array<Orientation, kOrientationCount>;
LineOrder draw_line_order(Orientation zenkai, RandomSource& random);

// Four orientations, each of the four equally likely whatever the optotype and the others show.
FlankerOrientations draw_flanker_orientations(RandomSource& random);

// The level is one of the chart's lines, the eleven logMAR lines unless told. A crowded
// presentation draws its flankers after the optotype, so a single one draws exactly as it always
// has.
Outcome<Presentation, CalibrationError> prepare_presentation(Level level, const CalibrationTexts& texts,
                                                             Orientation zenkai, RandomSource& random,
                                                             std::string_view decimal_mark = kFullStop,
                                                             ChartLines lines = ChartLines::logmar,
                                                             Crowding crowding = Crowding::single);

// The two fields of a mode screen that the presentation step owns; they live for the whole run.
struct PresentationState {
    std::int16_t houkou = 0;  // orientation of the current presentation
    std::int16_t zenkai = 0;  // orientation of the previous completed presentation
    LineOrder line_order{};   // the current line's orientations, on a chart that shows each once

    friend bool operator==(const PresentationState&, const PresentationState&) = default;
};

enum class LevelCaption { logmar, decimal };

// What the presentation step may do to a mode screen. Form2 and Form4 implement it with their
// controls; tests implement it with a recorder.
class PresentationScreen {
public:
    virtual ~PresentationScreen() = default;

    virtual Level level() const = 0;
    // The lines the level counts on.
    virtual ChartLines lines() const { return ChartLines::logmar; }
    // On a chart that shows each direction once a line: the presentations of the current line so
    // far. Otherwise none, and each orientation only differs from the one before.
    virtual std::optional<int> place_in_line() const { return std::nullopt; }
    virtual Crowding crowding() const { return Crowding::single; }
    virtual CalibrationTexts calibration_texts() const = 0;
    virtual std::string decimal_mark() const = 0;
    virtual void set_distance_text(const std::string& text) = 0;
    // Only the manual screen shows the captions of the level.
    virtual bool has_level_captions() const = 0;
    virtual void set_level_caption(LevelCaption caption, const std::string& text) = 0;
    virtual void show_level_caption(LevelCaption caption) = 0;
    virtual void hide_image(Orientation image) = 0;
    virtual void set_image_height(Orientation image, float twips) = 0;
    virtual void set_image_width(Orientation image, float twips) = 0;
    virtual void set_image_left(Orientation image, float twips) = 0;
    virtual void set_image_top(Orientation image, float twips) = 0;
    virtual void show_image(Orientation image) = 0;
    // Only a crowded presentation touches the flankers: they take the optotype's box, each stands
    // beside it at its flank and opens toward its own orientation.
    virtual void hide_flankers() = 0;
    virtual void show_flankers(const FlankerOrientations& orientations, const OptotypeGeometry& optotype) = 0;
    virtual void beep() = 0;
};

// One presentation: texts first, then all four images hidden, the drawn one sized, placed and shown
// alone (a crowded one then shows its flankers), one beep, and zenkai last. A line's first
// presentation draws the line's order. With an unusable calibration text nothing on the screen changes and
// the error is given back.
Outcome<Presentation, CalibrationError> hyoji(PresentationScreen& screen, PresentationState& state,
                                              RandomSource& random);

}  // namespace tivorel
