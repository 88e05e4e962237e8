#include "core/calibration.h"

#include "core/decimal_number.h"

namespace tivorel {
namespace {

bool is_blank_text(std::string_view text) {
    const std::string folded = fold_full_width(text);
    return folded.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

Outcome<double, CalibrationProblem> read_calibration_field(CalibrationField field, std::string_view text,
                                                           std::string_view decimal_mark) {
    if (is_blank_text(text)) {
        return CalibrationProblem::empty;
    }
    const std::optional<double> value = parse_decimal(text, decimal_mark);
    if (!value) {
        return CalibrationProblem::not_a_number;
    }
    if (field == CalibrationField::distance) {
        // A distance of 0 is allowed: it shows an E of size 0.
        if (*value < 0) {
            return CalibrationProblem::negative;
        }
    } else if (*value <= 0) {
        return CalibrationProblem::not_positive;
    }
    // -0 reads as 0; keep the sign out of the sizes.
    return *value == 0 ? 0.0 : *value;
}

Outcome<Calibration, CalibrationError> read_calibration(const CalibrationTexts& texts,
                                                        std::string_view decimal_mark) {
    Calibration calibration;
    const struct {
        CalibrationField field;
        const std::string& text;
        double& number;
    } fields[] = {
        {CalibrationField::distance, texts.distance, calibration.distance_cm},
        {CalibrationField::vertical, texts.vertical, calibration.vertical_mm},
        {CalibrationField::horizontal, texts.horizontal, calibration.horizontal_mm},
    };
    for (const auto& [field, text, number] : fields) {
        const auto reading = read_calibration_field(field, text, decimal_mark);
        if (!reading) {
            return CalibrationError{field, reading.error()};
        }
        number = reading.value();
    }
    return calibration;
}

}  // namespace tivorel
