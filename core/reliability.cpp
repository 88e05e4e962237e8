#include "core/reliability.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "core/acuity.h"
#include "core/screening.h"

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

// A test that goes on: the level and the counters at it.
struct State {
    Level level = kFirstLevel;
    StaircaseCounters counters;

    friend bool operator==(const State&, const State&) = default;
};

// Where one answer leads from a state: to the state the test goes on in, or to its end.
struct Move {
    std::size_t state = 0;
    std::optional<EndTest> end;
};

// The two answers from a state: a right one, with the level's chance, and a wrong one.
struct Answer {
    Move to;
    double chance = 0;
};

// The states a measurement can pass through, found from the start by the chart's own steps, and the
// moves between them.
class Chain {
public:
    Chain(const Chart& chart, std::span<const double> chances) {
        index_of({first_level(chart), {}});
        for (std::size_t from = 0; from < states_.size(); ++from) {
            const State state = states_[from];
            const double right = chances[static_cast<std::size_t>(state.level - kFirstLevel)];
            const Answer answers[] = {{move(chart, state, true), right},
                                      {move(chart, state, false), 1 - right}};
            answers_.emplace_back(answers[0], answers[1]);
        }
    }

    std::size_t size() const { return states_.size(); }
    const std::pair<Answer, Answer>& answers(std::size_t from) const { return answers_[from]; }

private:
    std::size_t index_of(const State& state) {
        const auto found = std::find(states_.begin(), states_.end(), state);
        if (found != states_.end()) {
            return static_cast<std::size_t>(found - states_.begin());
        }
        states_.push_back(state);
        return states_.size() - 1;
    }

    Move move(const Chart& chart, State state, bool correct) {
        const StaircaseStep taken = answer_step(chart, correct, state.level, state.counters);
        if (const auto* end = std::get_if<EndTest>(&taken)) {
            return {0, *end};
        }
        if (const auto* raised = std::get_if<RaiseLevel>(&taken)) {
            state.level = raised->level;
        }
        if (const auto* lowered = std::get_if<LowerLevel>(&taken)) {
            state.level = lowered->level;
        }
        return {index_of(state), std::nullopt};
    }

    std::vector<State> states_;
    std::vector<std::pair<Answer, Answer>> answers_;
};

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

// Solves matrix * x = right by Gaussian elimination with partial pivoting: a direct solution,
// exact but for rounding. The matrix of a chain's visits is never singular here: from every state
// a few equal answers leave it, so the test ends with probability 1.
Vector solve(Matrix matrix, Vector right) {
    const std::size_t n = right.size();
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row) {
            if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column])) {
                pivot = row;
            }
        }
        std::swap(matrix[column], matrix[pivot]);
        std::swap(right[column], right[pivot]);
        for (std::size_t row = column + 1; row < n; ++row) {
            const double factor = matrix[row][column] / matrix[column][column];
            for (std::size_t k = column; k < n; ++k) {
                matrix[row][k] -= factor * matrix[column][k];
            }
            right[row] -= factor * right[column];
        }
    }
    Vector x(n);
    for (std::size_t row = n; row-- > 0;) {
        double sum = right[row];
        for (std::size_t k = row + 1; k < n; ++k) {
            sum -= matrix[row][k] * x[k];
        }
        x[row] = sum / matrix[row][row];
    }
    return x;
}

void add_end(std::vector<EndChance>& ends, const EndTest& end, double probability) {
    const auto found =
        std::find_if(ends.begin(), ends.end(), [&](const EndChance& e) { return e.end == end; });
    if (found != ends.end()) {
        found->probability += probability;
        return;
    }
    ends.push_back({end, probability});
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

std::vector<EndChance> end_distribution(const Chart& chart, std::span<const double> chances) {
    const Chain chain(chart, chances);
    // The expected number of answers given in each state: visits[to] = start[to] + the sum over
    // every state `from` of visits[from] times the chance of a move from `from` to `to`.
    Matrix equations(chain.size(), Vector(chain.size()));
    Vector start(chain.size());
    start[0] = 1;
    for (std::size_t from = 0; from < chain.size(); ++from) {
        equations[from][from] += 1;
        for (const Answer& answer : {chain.answers(from).first, chain.answers(from).second}) {
            if (!answer.to.end) {
                equations[answer.to.state][from] -= answer.chance;
            }
        }
    }
    const Vector visits = solve(equations, start);

    std::vector<EndChance> ends;
    for (std::size_t from = 0; from < chain.size(); ++from) {
        for (const Answer& answer : {chain.answers(from).first, chain.answers(from).second}) {
            if (answer.to.end) {
                add_end(ends, *answer.to.end, visits[from] * answer.chance);
            }
        }
    }
    return ends;
}

std::vector<ResultChance> result_distribution(const Chart& chart, std::span<const double> chances) {
    std::vector<ResultChance> results;
    for (const EndChance& end : end_distribution(chart, chances)) {
        results.push_back(
            {end.end, result_value(chart_result_texts(chart, end.end).logmar), end.probability});
    }
    std::sort(results.begin(), results.end(),
              [](const ResultChance& a, const ResultChance& b) { return a.value.logmar > b.value.logmar; });
    return results;
}

double chance_correct(const ModelObserver& observer, double logmar) {
    // Phi(z) = erfc(-z / √2) / 2, accurate far into both tails.
    const double z = (logmar - observer.threshold) / observer.spread;
    const double seen = std::erfc(-z / std::sqrt(2.0)) / 2;
    constexpr double kGuess = 1.0 / kOrientationCount;
    return kGuess + (1 - kGuess - observer.lapse) * seen;
}

std::vector<ResultChance> result_distribution(const CorrectChances& chances) {
    return result_distribution(kLogmarChart, chances);
}

CorrectChances chances_of(const ModelObserver& observer) {
    CorrectChances chances{};
    for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
        chances[static_cast<std::size_t>(level - kFirstLevel)] =
            chance_correct(observer, logmar_value(level));
    }
    return chances;
}

std::vector<double> line_chances(const ModelObserver& observer, ChartLines lines) {
    std::vector<double> chances;
    for (Level level = kFirstLevel; level <= last_level(lines); ++level) {
        chances.push_back(chance_correct(observer, line_logmar(lines, level)));
    }
    return chances;
}

Reliability reliability(const ModelObserver& observer, const Chart& chart) {
    const std::vector<ResultChance> results = result_distribution(chart, line_chances(observer, chart.lines));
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

namespace tivorel {

GradeChances grade_chances(const Chart& chart, const ModelObserver& observer) {
    GradeChances grades{};
    for (const EndChance& end : end_distribution(chart, line_chances(observer, chart.lines))) {
        grades[static_cast<std::size_t>(grade_of(end.end))] += end.probability;
    }
    return grades;
}

}  // namespace tivorel
