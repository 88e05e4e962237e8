// The reliability report: the exact chain for the whole table, and the real program printing it
// from start to exit against the same program printing its version. Prints the table's
// reliability rows.
//
// Usage: bench_reliability PROGRAM RUNS

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench/collector.h"
#include "bench/table.h"
#include "core/acuity.h"
#include "core/reliability.h"

extern char** environ;

namespace tivorel::bench {
namespace {

// The report's eleven rows: the chain solved once for each line's threshold.
void BM_reliability_table(benchmark::State& state) {
    for (auto _ : state) {
        for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
            benchmark::DoNotOptimize(reliability({logmar_value(level), kDefaultSpread, kDefaultLapse}));
        }
    }
}
BENCHMARK(BM_reliability_table)->Unit(benchmark::kMicrosecond);

// The screening's thirteen rows, decimal 0.1 to 1.6: the school's chain solved for each.
void BM_screening_table(benchmark::State& state) {
    for (auto _ : state) {
        for (int row = 0; row < 13; ++row) {
            benchmark::DoNotOptimize(
                grade_chances(kSchoolScreening, {(10 - row) / 10.0, kDefaultSpread, kDefaultLapse}));
        }
    }
}
BENCHMARK(BM_screening_table)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

// Milliseconds from starting the program with one option to its end, its output thrown away.
double run_to_end(const std::string& program, const char* option) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program_text = program;
    std::string option_text = option;
    char* argv[] = {program_text.data(), option_text.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", argv[0], option);
        std::exit(2);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print_rows(const std::map<std::string, double>& us, const std::string& program, int runs) {
    const double table = us.at("BM_reliability_table");
    print_row("Reliability report: the exact chain for all 11 thresholds", number(table, 0) + " µs",
              "1 s: the bound for the whole table", number(table / 1e6, 5), "well under 1 s (≤ 0.01)",
              yes_no(table / 1e6 <= 0.01));
    const double screening = us.at("BM_screening_table");
    print_row("Screening's grade chances: the exact chain for all 13 thresholds",
              number(screening, 0) + " µs", "1 s: the bound for the whole table", number(screening / 1e6, 5),
              "well under 1 s (≤ 0.01)", yes_no(screening / 1e6 <= 0.01));

    // The two take turns, so a busy moment of the machine falls on both.
    std::vector<double> report;
    std::vector<double> version;
    for (int i = 0; i < runs; ++i) {
        report.push_back(run_to_end(program, "--reliability"));
        version.push_back(run_to_end(program, "--version"));
    }
    const double report_ms = median(report);
    const double version_ms = median(version);
    print_row("`tivorel --reliability` from start to exit (median of " + std::to_string(runs) + ")",
              number(report_ms, 0) + " ms", number(version_ms, 0) + " ms: `tivorel --version`",
              number(report_ms / version_ms), "under 1 s; ≤ 1.10 times --version",
              yes_no(report_ms < 1000 && report_ms / version_ms <= 1.10));
}

}  // namespace
}  // namespace tivorel::bench

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM RUNS\n", argv[0]);
        return 2;
    }
    tivorel::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    tivorel::bench::print_rows(collector.microseconds, argv[1], std::atoi(argv[2]));
    benchmark::Shutdown();
    return 0;
}
