#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The rows that the benchmarks give to the table of scripts/bench.sh: what was measured, the
// baseline it is set against in the same run, their ratio, the goal and whether it is met.
namespace tivorel::bench {

inline void print_row(const std::string& figure, const std::string& measured, const std::string& baseline,
                      const std::string& ratio, const std::string& goal, const std::string& met) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), baseline.c_str(),
                ratio.c_str(), goal.c_str(), met.c_str());
    std::fflush(stdout);
}

inline std::string number(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

inline std::string yes_no(bool met) {
    return met ? "yes" : "**no**";
}

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace tivorel::bench
