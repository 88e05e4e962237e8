#include "core/geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/decimal_number.h"

namespace tivorel {
namespace {

// Side of the E for decimal acuity 0.10 at 500 cm on a screen whose square measures 69 mm.
constexpr double kReferenceSideTwips = 3780;
constexpr double kReferenceMillimetres = 69;
constexpr double kReferenceDistanceCm = 500;
// The top screen's calibration square, whose measured side gives the millimetres of a twip.
constexpr double kCalibrationSquareTwips = 3495;
constexpr double kMinutesPerRadian = 60 * 180 / std::numbers::pi;
constexpr double kBandsPerSide = 5;

// Nearest single-precision value; beyond its range the value becomes an infinity of the same
// sign instead of an undefined conversion.
float to_single(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) {
        return value - kLargest >= std::ldexp(1.0, 103) ? std::numeric_limits<float>::infinity()
                                                        : std::numeric_limits<float>::max();
    }
    if (value < -kLargest) {
        return -to_single(-value);
    }
    return static_cast<float>(value);
}

}  // namespace

OptotypeGeometry optotype_geometry(std::string_view decimal_text, double distance_cm, double vertical_mm,
                                   double horizontal_mm, std::string_view decimal_mark) {
    const double vertical_scale =
        (kReferenceMillimetres / vertical_mm) * (distance_cm / kReferenceDistanceCm);
    const double horizontal_scale =
        (kReferenceMillimetres / horizontal_mm) * (distance_cm / kReferenceDistanceCm);
    // The size follows the two-decimal text the screen shows, not the unrounded acuity.
    const double acuity = parse_decimal(decimal_text, decimal_mark).value_or(std::nan(""));
    const double height = (kReferenceSideTwips * vertical_scale) / (acuity * 10);
    const double width = (kReferenceSideTwips * horizontal_scale) / (acuity * 10);
    const double left = kOptotypeCentreX - width / 2;
    const double top = kOptotypeCentreY - height / 2;
    return {to_single(height), to_single(width), to_single(left), to_single(top)};
}

double size_against_standard(std::string_view decimal_text, double logmar, std::string_view decimal_mark) {
    const double acuity = parse_decimal(decimal_text, decimal_mark).value_or(std::nan(""));
    const double chart_mm =
        kReferenceSideTwips * kReferenceMillimetres / kCalibrationSquareTwips / (acuity * 10);
    const double gap = std::pow(10.0, logmar) / kMinutesPerRadian;
    const double standard_mm = kBandsPerSide * 2 * kReferenceDistanceCm * 10 * std::tan(gap / 2);
    return chart_mm / standard_mm;
}

}  // namespace tivorel
