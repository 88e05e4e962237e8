#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calibration.h"
#include "core/decimal_number.h"
#include "core/geometry.h"

namespace tivorel {
namespace {

struct ReadingRow {
    const char* name;
    const char* text;
    const char* mark;
    double expected;
};

TEST(CalibrationTexts, AcceptedSpellingsReadAsTheirNumber) {
    const ReadingRow rows[] = {
        {"plain", "300", ".", 300},
        {"fraction", "61.5", ".", 61.5},
        {"trailing zero", "300.0", ".", 300},
        {"comma mark", "61,5", ",", 61.5},
        {"full-width digits", "３００", ".", 300},
        {"full-width digits and mark", "６１．５", ".", 61.5},
        {"full-width comma mark", "６１，５", ",", 61.5},
        {"blanks around", " 61 ", ".", 61},
        {"ideographic blank", "　61", ".", 61},
        {"plus sign", "+61", ".", 61},
        {"no integer digits", ".5", ".", 0.5},
        {"very large", "99999999999", ".", 99999999999.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = read_calibration_field(CalibrationField::vertical, row.text, row.mark);
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(value.value(), row.expected);
    }
}

struct ProblemRow {
    const char* name;
    CalibrationField field;
    const char* text;
    CalibrationProblem problem;
};

TEST(CalibrationTexts, UnusableTextsSayWhichProblem) {
    using enum CalibrationField;
    using enum CalibrationProblem;
    const std::string beyond_double(400, '9');
    const ProblemRow rows[] = {
        {"empty", distance, "", empty},
        {"only blanks", vertical, " 　", empty},
        {"letters", distance, "abc", not_a_number},
        {"letter O for zero", distance, "3OO", not_a_number},
        {"exponent", distance, "1e309", not_a_number},
        {"exponent within range", vertical, "6.1e1", not_a_number},
        {"two marks", vertical, "6.1.5", not_a_number},
        {"mark of another locale", vertical, "61,5", not_a_number},
        {"only a sign", horizontal, "-", not_a_number},
        {"unit typed", distance, "300cm", not_a_number},
        {"infinity", distance, "inf", not_a_number},
        {"beyond double", distance, beyond_double.c_str(), not_a_number},
        {"negative distance", distance, "-5", negative},
        {"zero measurement", vertical, "0", not_positive},
        {"negative measurement", horizontal, "-61", not_positive},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = read_calibration_field(row.field, row.text, ".");
        ASSERT_FALSE(value.has_value());
        EXPECT_EQ(value.error(), row.problem);
    }
}

TEST(CalibrationTexts, DistanceOfZeroIsAccepted) {
    const auto value = read_calibration_field(CalibrationField::distance, "0", ".");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value.value(), 0.0);
    EXPECT_FALSE(std::signbit(read_calibration_field(CalibrationField::distance, "-0", ".").value()));
}

TEST(CalibrationTexts, TheFirstUnusableFieldIsReported) {
    const auto reading = read_calibration({"300", "0", "abc"}, ".");
    ASSERT_FALSE(reading.has_value());
    EXPECT_EQ(reading.error(),
              (CalibrationError{CalibrationField::vertical, CalibrationProblem::not_positive}));

    const auto good = read_calibration({"300", "61", "55"}, ".");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->distance_cm, 300);
    EXPECT_EQ(good->vertical_mm, 61);
    EXPECT_EQ(good->horizontal_mm, 55);
}

TEST(FullWidthFolding, KeepsOtherCharactersAsTheyAre) {
    EXPECT_EQ(fold_full_width("３００ｃｍ　です"), "300cm です");
}

struct GeometryRow {
    const char* name;
    const char* decimal_text;
    double distance, vertical, horizontal;
    float height, width, left, top;
};

// Worked examples of the chart's calibration, to four decimals.
TEST(OptotypeGeometry, MatchesTheWorkedExamples) {
    const GeometryRow rows[] = {
        {"level 1, initial", "0.10", 300, 61, 61, 2565.4426f, 2565.4426f, 4417.2788f, 3817.2788f},
        {"level 2, initial", "0.13", 300, 61, 61, 1973.4174f, 1973.4174f, 4713.2915f, 4113.2915f},
        {"level 4, initial", "0.20", 300, 61, 61, 1282.7213f, 1282.7213f, 5058.6392f, 4458.6392f},
        {"level 8, initial", "0.50", 300, 61, 61, 513.0885f, 513.0885f, 5443.4556f, 4843.4556f},
        {"level 10 uses 0.79", "0.79", 300, 61, 61, 324.7396f, 324.7396f, 5537.6304f, 4937.6304f},
        {"level 11, initial", "1.00", 300, 61, 61, 256.5443f, 256.5443f, 5571.7280f, 4971.7280f},
        {"level 1, reference", "0.10", 500, 69, 69, 3780, 3780, 3810, 3210},
        {"level 10, reference", "0.79", 500, 69, 69, 478.4810f, 478.4810f, 5460.7593f, 4860.7593f},
        {"level 11, reference", "1.00", 500, 69, 69, 378, 378, 5511, 4911},
        {"unequal sides", "0.10", 300, 61, 55, 2565.4426f, 2845.3091f, 4277.3452f, 3817.2788f},
        {"distance 0", "0.10", 0, 61, 61, 0, 0, 5700, 5100},
        {"2000 cm, larger than the window", "0.10", 2000, 61, 61, 17102.951f, 17102.951f, -2851.4753f,
         -3451.4753f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const OptotypeGeometry g =
            optotype_geometry(row.decimal_text, row.distance, row.vertical, row.horizontal);
        EXPECT_NEAR(g.height, row.height, 1e-4);
        EXPECT_NEAR(g.width, row.width, 1e-4);
        EXPECT_NEAR(g.left, row.left, 1e-4);
        EXPECT_NEAR(g.top, row.top, 1e-4);
    }
}

TEST(OptotypeGeometry, UnequalSidesGiveTheSameMillimetresOnTheGlass) {
    const OptotypeGeometry g = optotype_geometry("0.10", 300, 61, 55);
    const double height_mm = g.height * 61 / 3495;
    const double width_mm = g.width * 55 / 3495;
    EXPECT_NEAR(height_mm, 44.78, 0.005);
    EXPECT_NEAR(width_mm, 44.78, 0.005);
}

TEST(OptotypeGeometry, DoublingTheDistanceDoublesTheSizeAboutTheSameCentre) {
    const OptotypeGeometry near = optotype_geometry("0.25", 250, 61, 58);
    const OptotypeGeometry far = optotype_geometry("0.25", 500, 61, 58);
    EXPECT_FLOAT_EQ(far.height, 2 * near.height);
    EXPECT_FLOAT_EQ(far.width, 2 * near.width);
    EXPECT_FLOAT_EQ(far.left + far.width / 2, 5700);
    EXPECT_FLOAT_EQ(far.top + far.height / 2, 5100);
}

TEST(OptotypeGeometry, TheTextIsReadWithTheMarkThatWroteIt) {
    EXPECT_EQ(optotype_geometry("0,13", 300, 61, 61, ","), optotype_geometry("0.13", 300, 61, 61, "."));
}

TEST(OptotypeGeometry, SizesBeyondSinglePrecisionBecomeInfiniteNotUndefined) {
    const OptotypeGeometry g = optotype_geometry("0.10", 1e300, 61, 61);
    EXPECT_TRUE(std::isinf(g.height));
    EXPECT_GT(g.height, 0);
    EXPECT_TRUE(std::isinf(g.left));
    EXPECT_LT(g.left, 0);
    const OptotypeGeometry huge = optotype_geometry("0.10", 99999999999.0, 61, 61);
    EXPECT_TRUE(std::isfinite(huge.height));
    EXPECT_GT(huge.height, 1e11f);
}

// The chart's size against ISO 8596's angle, worked out by hand: 1.0 is 3780 twips × 69/3495 mm ÷ 10
// = 7.4627 mm at 500 cm against five gaps of 1 minute, 7.2722 mm; the others by their two-decimal
// text against 10^logMAR minutes.
TEST(SizeAgainstStandard, EachLineAgainstTheStandardsAngle) {
    struct Row {
        const char* decimal;
        double logmar;
        double ratio;
    };
    const Row rows[] = {
        {"1.00", 0.0, 7.46266 / 7.27221}, {"0.10", 1.0, 74.6266 / 72.7221}, {"0.13", 0.9, 57.4051 / 57.7652},
        {"0.79", 0.1, 9.44641 / 9.15516}, {"0.25", 0.6, 29.8506 / 28.9512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.decimal);
        EXPECT_NEAR(size_against_standard(row.decimal, row.logmar), row.ratio, 2e-5);
    }
    EXPECT_NEAR(std::log10(size_against_standard("1.00", 0.0)), 0.0112, 1e-4);  // in logMAR
    EXPECT_EQ(size_against_standard("0,79", 0.1, ","), size_against_standard("0.79", 0.1));
}

}  // namespace
}  // namespace tivorel
