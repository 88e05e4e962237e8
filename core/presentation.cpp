#include "core/presentation.h"

#include <cmath>

namespace tivorel {

namespace {

// The orientation that a draw r selects, a quarter of [0, 1) each. A value outside [0, 1) cannot
// select an image: it is drawn again rather than converted.
std::optional<Orientation> orientation_selected(double r) {
    const double index = std::trunc(kOrientationCount * r);
    if (!(index >= kUp && index <= kLeft)) {
        return std::nullopt;
    }
    return static_cast<Orientation>(index);
}

}  // namespace

std::string_view presentation_name(Crowding crowding) {
    return crowding == Crowding::crowded ? "字づまり" : "字ひとつ";
}

Orientation draw_orientation(Orientation zenkai, RandomSource& random) {
    for (;;) {
        random.stir();
        if (const auto drawn = orientation_selected(random.next_uniform()); drawn && *drawn != zenkai) {
            return *drawn;
        }
    }
}

FlankerOrientations draw_flanker_orientations(RandomSource& random) {
    FlankerOrientations orientations{};
    for (Orientation& flanker : orientations) {
        std::optional<Orientation> drawn;
        while (!drawn) {
            drawn = orientation_selected(random.next_uniform());
        }
        flanker = *drawn;
    }
    return orientations;
}

Outcome<Presentation, CalibrationError> prepare_presentation(Level level, const CalibrationTexts& texts,
                                                             Orientation zenkai, RandomSource& random,
                                                             std::string_view decimal_mark, ChartLines lines,
                                                             Crowding crowding) {
    const auto calibration = read_calibration(texts, decimal_mark);
    if (!calibration) {
        return calibration.error();
    }
    Presentation presentation;
    presentation.distance_text = texts.distance;
    presentation.logmar_label = logmar_caption(line_logmar_text(lines, level, decimal_mark));
    const std::string acuity = line_decimal_text(lines, level, decimal_mark);
    presentation.decimal_label = decimal_caption(acuity);
    presentation.geometry = optotype_geometry(acuity, calibration->distance_cm, calibration->vertical_mm,
                                              calibration->horizontal_mm, decimal_mark);
    presentation.orientation = draw_orientation(zenkai, random);
    if (crowding == Crowding::crowded) {
        presentation.flankers = draw_flanker_orientations(random);
    }
    return presentation;
}

Outcome<Presentation, CalibrationError> hyoji(PresentationScreen& screen, PresentationState& state,
                                              RandomSource& random) {
    const auto prepared =
        prepare_presentation(screen.level(), screen.calibration_texts(), state.zenkai, random,
                             screen.decimal_mark(), screen.lines(), screen.crowding());
    if (!prepared) {
        return prepared;
    }
    const Presentation& presentation = prepared.value();
    state.houkou = presentation.orientation;
    screen.set_distance_text(presentation.distance_text);
    if (screen.has_level_captions()) {
        screen.set_level_caption(LevelCaption::logmar, presentation.logmar_label);
        screen.show_level_caption(LevelCaption::logmar);
        screen.set_level_caption(LevelCaption::decimal, presentation.decimal_label);
        screen.show_level_caption(LevelCaption::decimal);
    }
    for (Orientation image = kUp; image <= kLeft; ++image) {
        screen.hide_image(image);
    }
    if (presentation.flankers) {
        screen.hide_flankers();
    }
    const OptotypeGeometry& geometry = presentation.geometry;
    screen.set_image_height(state.houkou, geometry.height);
    screen.set_image_width(state.houkou, geometry.width);
    screen.set_image_left(state.houkou, geometry.left);
    screen.set_image_top(state.houkou, geometry.top);
    screen.show_image(state.houkou);
    if (presentation.flankers) {
        screen.show_flankers(*presentation.flankers, geometry);
    }
    screen.beep();
    state.zenkai = state.houkou;
    return prepared;
}

}  // namespace tivorel
