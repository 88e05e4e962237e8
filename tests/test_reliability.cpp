#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/acuity.h"
#include "core/reliability.h"

namespace tivorel {
namespace {

constexpr double kExact = 1e-12;

// The probability of each result text's value in a distribution; absent results have 0.
std::map<std::string, double> by_text(const std::vector<ResultChance>& distribution) {
    std::map<std::string, double> probabilities;
    for (const ResultChance& result : distribution) {
        probabilities[result_texts(result.end.level, result.end.ending).logmar] += result.probability;
    }
    return probabilities;
}

CorrectChances every_level(double chance) {
    CorrectChances chances{};
    chances.fill(chance);
    return chances;
}

// ---- The values of the result texts -----------------------------------------------------------

TEST(ResultValue, EveryResultTextReadsAsItsLogmar) {
    struct Row {
        Level level;
        TestEnding ending;
        double logmar;
        bool beyond;
    };
    const Row rows[] = {
        {1, TestEnding::two_wrong, 1.1, true},   {2, TestEnding::two_wrong, 1.0, false},
        {3, TestEnding::two_wrong, 0.9, false},  {9, TestEnding::two_wrong, 0.3, false},
        {11, TestEnding::two_wrong, 0.1, false}, {11, TestEnding::two_correct, 0.0, true},
    };
    for (const Row& row : rows) {
        const std::string text = result_texts(row.level, row.ending).logmar;
        SCOPED_TRACE(text);
        const ResultValue value = result_value(text);
        EXPECT_NEAR(value.logmar, row.logmar, kExact);
        EXPECT_EQ(value.beyond_chart, row.beyond);
    }
}

TEST(ResultValue, ATextOfNoResultIsNoNumber) {
    for (const char* text : {"logMAR", "logMAR 1.0以上", "", "1.0 logMAR"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(result_value(text).logmar));
    }
}

// ---- The chain against cases worked out by hand -------------------------------------------------

TEST(ResultDistribution, AlwaysRightEndsBelowTheSmallestLine) {
    const auto probabilities = by_text(result_distribution(every_level(1)));
    EXPECT_DOUBLE_EQ(probabilities.at("logMAR 0.0以下"), 1);
    for (const auto& [text, probability] : probabilities) {
        if (text != "logMAR 0.0以下") {
            EXPECT_EQ(probability, 0) << text;
        }
    }
}

TEST(ResultDistribution, AlwaysWrongEndsBeyondTheLargestLine) {
    const auto probabilities = by_text(result_distribution(every_level(0)));
    EXPECT_DOUBLE_EQ(probabilities.at("logMAR 1.0超"), 1);
    for (const auto& [text, probability] : probabilities) {
        if (text != "logMAR 1.0超") {
            EXPECT_EQ(probability, 0) << text;
        }
    }
}

// With the same chance p at every line, a line is passed with u = p²(1 + q) / (1 - pq), q = 1 - p:
// from (0, 0) a right answer leads to (1, 0) and a wrong one to (0, 1); from (1, 0) a right answer
// passes and a wrong one leads to (0, 1); from (0, 1) a right answer leads to (1, 0) and a wrong one
// ends. So pass(1, 0) = p + q pass(0, 1), pass(0, 1) = p pass(1, 0), pass(1, 0) = p / (1 - pq).
// The test then ends at the first line with 1 - u, and at line L with u^(L-1) (1 - u).
double passing(double p) {
    const double q = 1 - p;
    return p * p * (1 + q) / (1 - p * q);
}

TEST(ResultDistribution, SameChanceAtEveryLineEndsGeometrically) {
    struct Row {
        double chance;
        double first_line_end;  // 1 - u, worked out by hand
    };
    const Row rows[] = {
        {0.25, 45.0 / 52},  // guessing: u = (1/16)(7/4) / (13/16) = 7/52
        {0.5, 0.5},         // u = (1/4)(3/2) / (3/4) = 1/2
        {0.9, 1 - 0.891 / 0.91},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chance);
        const std::vector<ResultChance> distribution = result_distribution(every_level(row.chance));
        ASSERT_EQ(distribution.size(), 12u);
        const double u = passing(row.chance);
        EXPECT_NEAR(1 - u, row.first_line_end, kExact);
        for (const ResultChance& result : distribution) {
            const std::string text = result_texts(result.end.level, result.end.ending).logmar;
            const double expected = result.end.ending == TestEnding::two_correct
                                        ? std::pow(u, 11)
                                        : std::pow(u, result.end.level - 1) * (1 - u);
            EXPECT_NEAR(result.probability, expected, kExact) << text;
        }
        EXPECT_EQ(result_texts(distribution.front().end.level, distribution.front().end.ending).logmar,
                  "logMAR 1.0超");
        EXPECT_NEAR(distribution.front().probability, row.first_line_end, kExact);
    }
}

// Lines passed for sure down to a level, then guesses: the chain must carry the first part through.
TEST(ResultDistribution, SureLinesThenGuessing) {
    CorrectChances chances = every_level(0.25);
    for (std::size_t i = 0; i < 6; ++i) {
        chances[i] = 1;  // levels 1 to 6, logMAR 1.0 to 0.5
    }
    const auto probabilities = by_text(result_distribution(chances));
    const double u = 7.0 / 52;
    EXPECT_EQ(probabilities.at("logMAR 1.0超"), 0);
    EXPECT_EQ(probabilities.at("logMAR 0.6"), 0);                      // an end at level 6
    EXPECT_NEAR(probabilities.at("logMAR 0.5"), 1 - u, kExact);        // an end at level 7
    EXPECT_NEAR(probabilities.at("logMAR 0.4"), u * (1 - u), kExact);  // level 8
    EXPECT_NEAR(probabilities.at("logMAR 0.0以下"), std::pow(u, 5), kExact);
}

TEST(ResultDistribution, EveryDistributionSumsToOne) {
    for (const double spread : {0.01, kDefaultSpread, 0.3, 1.0}) {
        for (const double lapse : {0.0, kDefaultLapse, 0.5, 0.749}) {
            for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
                const ModelObserver observer{logmar_value(level), spread, lapse};
                double sum = 0;
                for (const ResultChance& result : result_distribution(chances_of(observer))) {
                    EXPECT_GE(result.probability, 0);
                    sum += result.probability;
                }
                EXPECT_NEAR(sum, 1, kExact)
                    << "spread " << spread << ", lapse " << lapse << ", level " << level;
            }
        }
    }
}

// ---- The model observer -----------------------------------------------------------------------

TEST(ModelObserver, ChanceOfARightAnswer) {
    const ModelObserver observer{0.3, 0.1, 0.02};
    // At threshold half the way from guessing to the ceiling; far above, all but the slips; far
    // below, one guess in four.
    EXPECT_NEAR(chance_correct(observer, 0.3), 0.25 + 0.73 / 2, kExact);
    EXPECT_NEAR(chance_correct(observer, 3.0), 0.98, kExact);
    EXPECT_NEAR(chance_correct(observer, -3.0), 0.25, kExact);
    // One spread above: Phi(1) = 0.841344746...
    EXPECT_NEAR(chance_correct(observer, 0.4), 0.25 + 0.73 * 0.8413447460685429, 1e-9);
    const CorrectChances chances = chances_of(observer);
    EXPECT_NEAR(chances[7], chance_correct(observer, 0.3), kExact);  // level 8 is logMAR 0.3
}

// ---- The agreement of two results ----------------------------------------------------------

// A sharp observer whose threshold lies between logMAR 0.5 and 0.4 passes every line down to 0.5
// and guesses below it: the distribution is the one worked out above, and the summary follows.
TEST(Reliability, SummaryOfAKnownDistribution) {
    const ModelObserver observer{0.45, 1e-6, 0};
    const double u = 7.0 / 52;
    std::vector<std::pair<double, double>> values;  // logMAR, probability
    for (int level = 7; level <= 11; ++level) {
        values.emplace_back(1.2 - level / 10.0, std::pow(u, level - 7) * (1 - u));
    }
    values.emplace_back(0.0, std::pow(u, 5));  // "0.0以下": line 0.0 passed
    double mean = 0;
    for (const auto& [logmar, probability] : values) {
        mean += logmar * probability;
    }
    double variance = 0;
    for (const auto& [logmar, probability] : values) {
        variance += (logmar - mean) * (logmar - mean) * probability;
    }

    const Reliability row = reliability(observer);
    EXPECT_EQ(row.threshold, 0.45);
    EXPECT_NEAR(row.mean, mean, kExact);
    EXPECT_NEAR(row.bias, mean - 0.45, kExact);
    EXPECT_NEAR(row.sd, std::sqrt(variance), kExact);
    EXPECT_NEAR(row.limits_one, 1.96 * std::sqrt(2 * variance), kExact);
    EXPECT_NEAR(row.limits_two, 1.96 * std::sqrt(variance), kExact);
    EXPECT_NEAR(row.beyond, std::pow(u, 5), kExact);
}

// A result is the line passed: an eye that passes every line reads "logMAR 0.0以下", which is
// line 0.0, not a line beyond it, so its results neither spread nor miss the chart's last line.
TEST(Reliability, PassingEveryLineCountsAsTheSmallestLine) {
    const Reliability row = reliability({-5, kDefaultSpread, 0});
    EXPECT_NEAR(row.mean, 0.0, kExact);
    EXPECT_NEAR(row.sd, 0.0, kExact);
    EXPECT_NEAR(row.beyond, 1.0, kExact);
}

}  // namespace
}  // namespace tivorel
