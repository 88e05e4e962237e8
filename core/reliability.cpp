#include "core/reliability.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/acuity.h"

namespace tivorel {
namespace {

// One line of the chart.
constexpr double kLineStep = 0.1;

// The words after the number of the two results beyond the chart, and where they put the result:
// a result is the line passed, so "0.0以下" is 0.0 itself, and "1.0超", where no line was passed,
// one line beyond the largest.
struct BeyondWord {
    std::string_view word;
    double lines;
};
constexpr BeyondWord kBeyondWords[] = {
    {"超", +1},   // beyond logMAR 1.0: worse than the largest line
    {"以下", 0},  // logMAR 0.0 or below: the smallest line was passed
};

// The counter pairs of a test that goes on; a 2 is left only by an end.
constexpr StaircaseCounters kGoingOn[] = {{0, 0}, {1, 0}, {0, 1}};
constexpr std::size_t kStateCount = kLevelCount * std::size(kGoingOn);

std::size_t state_index(Level level, const StaircaseCounters& counters) {
    const auto* found = std::find(std::begin(kGoingOn), std::end(kGoingOn), counters);
    return static_cast<std::size_t>(level - kFirstLevel) * std::size(kGoingOn) +
           static_cast<std::size_t>(found - std::begin(kGoingOn));
}

// Where one answer leads from a state: to the state the test goes on in, or to its end.
struct Move {
    std::size_t state = 0;
    std::optional<EndTest> end;
};

using Step = StaircaseStep (*)(Level, StaircaseCounters&);

Move move(Level level, StaircaseCounters counters, Step step) {
    const StaircaseStep taken = step(level, counters);
    if (const auto* end = std::get_if<EndTest>(&taken)) {
        return {0, *end};
    }
    const auto* raised = std::get_if<RaiseLevel>(&taken);
    return {state_index(raised != nullptr ? raised->level : level, counters), std::nullopt};
}

using Matrix = std::array<std::array<double, kStateCount>, kStateCount>;
using Vector = std::array<double, kStateCount>;

// Solves matrix * x = right by Gaussian elimination with partial pivoting: a direct solution,
// exact but for rounding. The matrix of a chain's visits is never singular here: from every state
// two equal answers in a row leave it, so the test ends with probability 1.
Vector solve(Matrix matrix, Vector right) {
    for (std::size_t column = 0; column < kStateCount; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < kStateCount; ++row) {
            if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column])) {
                pivot = row;
            }
        }
        std::swap(matrix[column], matrix[pivot]);
        std::swap(right[column], right[pivot]);
        for (std::size_t row = column + 1; row < kStateCount; ++row) {
            const double factor = matrix[row][column] / matrix[column][column];
            for (std::size_t k = column; k < kStateCount; ++k) {
                matrix[row][k] -= factor * matrix[column][k];
            }
            right[row] -= factor * right[column];
        }
    }
    Vector x{};
    for (std::size_t row = kStateCount; row-- > 0;) {
        double sum = right[row];
        for (std::size_t k = row + 1; k < kStateCount; ++k) {
            sum -= matrix[row][k] * x[k];
        }
        x[row] = sum / matrix[row][row];
    }
    return x;
}

void add_end(std::vector<ResultChance>& ends, const EndTest& end, double probability) {
    const auto found =
        std::find_if(ends.begin(), ends.end(), [&](const ResultChance& r) { return r.end == end; });
    if (found != ends.end()) {
        found->probability += probability;
        return;
    }
    ends.push_back({end, result_value(result_texts(end.level, end.ending).logmar), probability});
}

// The normal distribution's 97.5 % point: 95 % of differences lie within ±1.96 sd.
constexpr double kAgreementZ = 1.96;

}  // namespace

ResultValue result_value(std::string_view logmar_text) {
    const std::string prefix = logmar_caption("");
    if (logmar_text.starts_with(prefix)) {
        logmar_text.remove_prefix(prefix.size());
    }
    double number = 0;
    const auto read = std::from_chars(logmar_text.data(), logmar_text.data() + logmar_text.size(), number);
    if (read.ec != std::errc()) {
        return {std::numeric_limits<double>::quiet_NaN(), false};
    }
    const std::string_view rest(read.ptr,
                                static_cast<std::size_t>(logmar_text.data() + logmar_text.size() - read.ptr));
    if (rest.empty()) {
        return {number, false};
    }
    for (const BeyondWord& beyond : kBeyondWords) {
        if (rest == beyond.word) {
            return {number + beyond.lines * kLineStep, true};
        }
    }
    return {std::numeric_limits<double>::quiet_NaN(), true};
}

std::vector<ResultChance> result_distribution(const CorrectChances& chances) {
    // The two answers from every state: a right one takes the correct-answer step, a wrong one the
    // wrong-answer step.
    struct Answer {
        Move to;
        double chance = 0;
    };
    std::array<std::array<Answer, 2>, kStateCount> answers{};
    for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
        const double right = chances[static_cast<std::size_t>(level - kFirstLevel)];
        for (const StaircaseCounters& counters : kGoingOn) {
            answers[state_index(level, counters)] = {
                {{move(level, counters, seikai), right}, {move(level, counters, fuseikai), 1 - right}}};
        }
    }

    // The expected number of answers given in each state: visits[to] = start[to] + the sum over
    // every state `from` of visits[from] times the chance of a move from `from` to `to`.
    Matrix equations{};
    Vector start{};
    start[state_index(kFirstLevel, kGoingOn[0])] = 1;
    for (std::size_t from = 0; from < kStateCount; ++from) {
        equations[from][from] += 1;
        for (const Answer& answer : answers[from]) {
            if (!answer.to.end) {
                equations[answer.to.state][from] -= answer.chance;
            }
        }
    }
    const Vector visits = solve(equations, start);

    std::vector<ResultChance> ends;
    for (std::size_t from = 0; from < kStateCount; ++from) {
        for (const Answer& answer : answers[from]) {
            if (answer.to.end) {
                add_end(ends, *answer.to.end, visits[from] * answer.chance);
            }
        }
    }
    std::sort(ends.begin(), ends.end(),
              [](const ResultChance& a, const ResultChance& b) { return a.value.logmar > b.value.logmar; });
    return ends;
}

double chance_correct(const ModelObserver& observer, double logmar) {
    // Phi(z) = erfc(-z / √2) / 2, accurate far into both tails.
    const double z = (logmar - observer.threshold) / observer.spread;
    const double seen = std::erfc(-z / std::sqrt(2.0)) / 2;
    constexpr double kGuess = 1.0 / kOrientationCount;
    return kGuess + (1 - kGuess - observer.lapse) * seen;
}

CorrectChances chances_of(const ModelObserver& observer) {
    CorrectChances chances{};
    for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
        chances[static_cast<std::size_t>(level - kFirstLevel)] =
            chance_correct(observer, logmar_value(level));
    }
    return chances;
}

Reliability reliability(const ModelObserver& observer) {
    const std::vector<ResultChance> results = result_distribution(chances_of(observer));
    Reliability row;
    row.threshold = observer.threshold;
    for (const ResultChance& result : results) {
        row.mean += result.probability * result.value.logmar;
        row.beyond += result.value.beyond_chart ? result.probability : 0;
    }
    double variance = 0;
    for (const ResultChance& result : results) {
        variance += result.probability * (result.value.logmar - row.mean) * (result.value.logmar - row.mean);
    }
    row.bias = row.mean - observer.threshold;
    row.sd = std::sqrt(variance);
    row.limits_one = kAgreementZ * std::sqrt(2.0) * row.sd;
    row.limits_two = kAgreementZ * row.sd;
    return row;
}

}  // namespace tivorel
