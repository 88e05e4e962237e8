#pragma once

#include <string>
#include <string_view>

#include "core/outcome.h"

namespace tivorel {

// The three texts of the top screen, as typed.
struct CalibrationTexts {
    std::string distance;    // eye to screen, cm
    std::string vertical;    // measured height of the calibration square, mm
    std::string horizontal;  // measured width of the calibration square, mm

    friend bool operator==(const CalibrationTexts&, const CalibrationTexts&) = default;
};

struct Calibration {
    double distance_cm = 0;
    double vertical_mm = 0;
    double horizontal_mm = 0;
};

enum class CalibrationField { distance, vertical, horizontal };

enum class CalibrationProblem {
    empty,
    not_a_number,  // not plain decimal notation, or too large to be a finite number
    negative,      // a distance below 0
    not_positive,  // a measurement of 0 or less
};

struct CalibrationError {
    CalibrationField field;
    CalibrationProblem problem;

    friend bool operator==(const CalibrationError&, const CalibrationError&) = default;
};

// Converts the three texts, checking them in the order distance, vertical, horizontal; the first
// unusable one is the error.
Outcome<Calibration, CalibrationError> read_calibration(const CalibrationTexts& texts,
                                                        std::string_view decimal_mark);

// The same check for one field.
Outcome<double, CalibrationProblem> read_calibration_field(CalibrationField field, std::string_view text,
                                                           std::string_view decimal_mark);

}  // namespace tivorel
