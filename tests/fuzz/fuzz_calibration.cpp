// The three calibration texts of the top screen, with either decimal mark and full-width input.
#include <cmath>

#include "core/acuity.h"
#include "core/calibration.h"
#include "core/geometry.h"
#include "tests/fuzz/fuzz_input.h"

namespace tivorel::fuzz {
namespace {

// distance, vertical and horizontal, one to a line.
CalibrationTexts three_texts(std::string_view text) {
    std::string lines[3];
    for (std::string& line : lines) {
        const auto end = text.find('\n');
        line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return {lines[0], lines[1], lines[2]};
}

bool same_reading(const Outcome<double, CalibrationProblem>& a,
                  const Outcome<double, CalibrationProblem>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return a ? *a == *b : a.error() == b.error();
}

void check_field(CalibrationField field, std::string_view text, std::string_view mark) {
    const auto reading = read_calibration_field(field, text, mark);
    if (reading) {
        require(std::isfinite(*reading), "an accepted text reads as a finite number");
        require(!std::signbit(*reading), "an accepted text reads without a minus sign");
        require(field == CalibrationField::distance || *reading > 0, "an accepted measurement is above 0");
    } else {
        const CalibrationProblem problem = reading.error();
        require(problem != CalibrationProblem::negative || field == CalibrationField::distance,
                "only the distance is refused as negative");
        require(problem != CalibrationProblem::not_positive || field != CalibrationField::distance,
                "only a measurement is refused as not positive");
        require(!text.empty() || problem == CalibrationProblem::empty, "an empty text is refused as empty");
    }
    if (const auto wide = full_width(text)) {
        require(same_reading(read_calibration_field(field, *wide, mark), reading),
                "full-width input reads as its ASCII form");
    }
}

void check_geometry(const Calibration& calibration, std::string_view mark) {
    for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
        const OptotypeGeometry e =
            optotype_geometry(decimal_text(level, mark), calibration.distance_cm, calibration.vertical_mm,
                              calibration.horizontal_mm, mark);
        // At distance 0 the E has no size; a measurement so small that its ratio is infinite
        // makes that 0 x infinity, which the window shows as nothing too.
        if (calibration.distance_cm > 0) {
            require(!std::isnan(e.height) && !std::isnan(e.width), "an accepted calibration sizes every E");
        }
        require(!(e.height < 0) && !(e.width < 0), "no E has a negative size");
    }
}

}  // namespace
}  // namespace tivorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tivorel;
    using namespace tivorel::fuzz;
    const TypedText typed = typed_text(data, size);
    const CalibrationTexts texts = three_texts(typed.text);
    check_field(CalibrationField::distance, texts.distance, typed.decimal_mark);
    check_field(CalibrationField::vertical, texts.vertical, typed.decimal_mark);
    check_field(CalibrationField::horizontal, texts.horizontal, typed.decimal_mark);

    const auto calibration = read_calibration(texts, typed.decimal_mark);
    const std::pair<CalibrationField, const std::string*> in_order[] = {
        {CalibrationField::distance, &texts.distance},
        {CalibrationField::vertical, &texts.vertical},
        {CalibrationField::horizontal, &texts.horizontal},
    };
    for (const auto& [field, text] : in_order) {
        const auto reading = read_calibration_field(field, *text, typed.decimal_mark);
        if (!reading) {
            require(!calibration, "a calibration with an unusable field is refused");
            require(calibration.error() == CalibrationError{field, reading.error()},
                    "a refused calibration names its first unusable field and that field's problem");
            return 0;
        }
    }
    require(calibration.has_value(), "three usable fields make a calibration");
    check_geometry(*calibration, typed.decimal_mark);
    return 0;
}
