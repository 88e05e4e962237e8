#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/chart.h"
#include "core/staircase.h"
#include "core/types.h"

// How much the result of one measurement varies by chance: the exact distribution of the
// staircase's result for a person who answers each line rightly with some chance, and the
// agreement between two such results.
namespace tivorel {

// The number a logMAR result text stands for: the line passed. "logMAR 0.0以下" counts as 0.0 (the
// decimal chart's "logMAR -0.30以下" as -0.30); "logMAR 1.0超", where no line was passed, as 1.1,
// one line beyond the chart. Both are beyond it.
struct ResultValue {
    double logmar = 0;
    bool beyond_chart = false;

    friend bool operator==(const ResultValue&, const ResultValue&) = default;
};

// Reads the value back from a logMAR text of result_texts, written with a full stop.
ResultValue result_value(std::string_view logmar_text);

inline constexpr std::size_t kLevelCount = kLastLevel - kFirstLevel + 1;

// The chance of a correct answer at each level, level 1 first.
using CorrectChances = std::array<double, kLevelCount>;

// One way a measurement can end, and its chance.
struct ResultChance {
    EndTest end;
    ResultValue value;
    double probability = 0;
};

// One way a measurement can end, and its chance.
struct EndChance {
    EndTest end;
    double probability = 0;
};

// Every way a measurement of the chart can end, with its exact probability, when each answer at a
// level is right with that level's chance (level 1 first) whatever came before. The moves are the
// chart's own steps.
std::vector<EndChance> end_distribution(const Chart& chart, std::span<const double> chances);

// Every way a measurement started at level 1 can end, with its exact probability, when each answer
// at a level is right with that level's chance whatever came before. The moves are the chart's own
// steps and the value is read from its logMAR result text; the list runs from the worst result to
// the best. The logMAR chart's unless told.
std::vector<ResultChance> result_distribution(const Chart& chart, std::span<const double> chances);
std::vector<ResultChance> result_distribution(const CorrectChances& chances);

// A person with a psychometric function: the chance of a right answer at the line of logMAR x is
// 1/4 + (3/4 - lapse) * Phi((x - threshold) / spread), Phi the standard normal distribution
// function. One guess among four directions is right; "？" counts as a wrong answer.
struct ModelObserver {
    double threshold = 0;  // logMAR
    double spread = 0;     // the width of the function, logMAR; more than 0
    double lapse = 0;      // the share of slips at lines far above threshold; 0 up to below 0.75
};

// The defaults. Spread: probit fits of high-contrast letter charts gave 0.071 logMAR, which the
// same study's Monte Carlo analysis puts 0.016-0.019 too steep (PubMed 28211180). Lapse: slips
// were negligible where answers could be corrected (Arditi, J Vis 2004); a press here cannot be
// taken back, so one slip in a hundred presses.
inline constexpr double kDefaultSpread = 0.09;
inline constexpr double kDefaultLapse = 0.01;

double chance_correct(const ModelObserver& observer, double logmar);
CorrectChances chances_of(const ModelObserver& observer);
// The chance at each of the chart's lines, level 1 first.
std::vector<double> line_chances(const ModelObserver& observer, ChartLines lines);

// How one measurement's result spreads around the observer's threshold.
struct Reliability {
    double threshold = 0;
    double mean = 0;
    double bias = 0;  // mean - threshold
    double sd = 0;
    double limits_one = 0;  // 95 % limits of agreement between two single measurements: 1.96 √2 sd
    double limits_two = 0;  // the same between two means of two measurements each: 1.96 sd
    double beyond = 0;      // the share of results beyond the chart
};

// A measurement of the chart, the logMAR chart's unless told.
Reliability reliability(const ModelObserver& observer, const Chart& chart = kLogmarChart);

// The chance of each grade of the school's screening by the chart's rule, A first, for a model
// observer.
using GradeChances = std::array<double, 4>;
GradeChances grade_chances(const Chart& chart, const ModelObserver& observer);

}  // namespace tivorel
