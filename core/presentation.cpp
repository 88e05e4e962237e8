#include "core/presentation.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace tivorel {
namespace {

// The one of 0 .. count - 1 that a draw r selects, an equal share of [0, 1) each. A value outside
// [0, 1) selects none: it is drawn again rather than converted.
std::optional<std::int16_t> index_selected(int count, double r) {
    const double index = std::trunc(count * r);
    if (!(index >= 0 && index < count)) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(index);
}

// One of 0 .. count - 1, each equally likely.
std::int16_t draw_below(int count, RandomSource& random) {
    for (;;) {
        random.stir();
        if (const auto index = index_selected(count, random.next_uniform())) {
            return *index;
        }
    }
}

Outcome<Presentation, CalibrationError> prepare(Level level, const CalibrationTexts& texts,
                                                std::string_view decimal_mark, ChartLines lines,
                                                Crowding crowding, RandomSource& random,
                                                const std::function<Orientation()>& draw) {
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
    presentation.orientation = draw();
    if (crowding == Crowding::crowded) {
        presentation.flankers = draw_flanker_orientations(random);
    }
    return presentation;
}

// The order is drawn at the line's first presentation. A place past the four (a tick still pending
// after the result) starts a new order rather than repeat one.
Orientation line_orientation(PresentationState& state, int place, RandomSource& random) {
    const auto index = static_cast<std::size_t>(place % kOrientationCount);
    if (index == 0) {
        state.line_order = draw_line_order(state.zenkai, random);
    }
    return state.line_order[index];
}

}  // namespace

std::string_view presentation_name(Crowding crowding) {
    return crowding == Crowding::crowded ? "字づまり" : "字ひとつ";
}

Orientation draw_orientation(Orientation zenkai, RandomSource& random) {
    for (;;) {
        if (const Orientation drawn = draw_below(kOrientationCount, random); drawn != zenkai) {
            return drawn;
        }
    }
}

FlankerOrientations draw_flanker_orientations(RandomSource& random) {
    FlankerOrientations orientations{};
    for (Orientation& flanker : orientations) {
        std::optional<std::int16_t> drawn;
        while (!drawn) {
            drawn = index_selected(kOrientationCount, random.next_uniform());
        }
        flanker = *drawn;
    }
    return orientations;
}

LineOrder draw_line_order(Orientation zenkai, RandomSource& random) {
    LineOrder order{kUp, kRight, kDown, kLeft};
    std::swap(order[0], order[static_cast<std::size_t>(draw_orientation(zenkai, random))]);
    // Fisher-Yates over the other three.
    for (std::size_t last = order.size() - 1; last > 1; --last) {
        const auto other = 1 + static_cast<std::size_t>(draw_below(static_cast<int>(last), random));
        std::swap(order[last], order[other]);
    }
    return order;
}

Outcome<Presentation, CalibrationError> prepare_presentation(Level level, const CalibrationTexts& texts,
                                                             Orientation zenkai, RandomSource& random,
                                                             std::string_view decimal_mark, ChartLines lines,
                                                             Crowding crowding) {
    return prepare(level, texts, decimal_mark, lines, crowding, random,
                   [&] { return draw_orientation(zenkai, random); });
}

Outcome<Presentation, CalibrationError> hyoji(PresentationScreen& screen, PresentationState& state,
                                              RandomSource& random) {
    const std::optional<int> place = screen.place_in_line();
    const auto prepared = prepare(screen.level(), screen.calibration_texts(), screen.decimal_mark(),
                                  screen.lines(), screen.crowding(), random, [&] {
                                      return place ? line_orientation(state, *place, random)
                                                   : draw_orientation(state.zenkai, random);
                                  });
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
