#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure with the baseline measured in the same
# run, their ratio, the goal and whether it is met, then the machine it ran on. Takes a few
# minutes; builds the test build first (scripts/setup.sh test) and runs in a private Xvfb.
# Usage: scripts/bench.sh [RUNS]   (RUNS: start-up runs of each program, 15 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --in-x-server ]; then
  scripts/setup.sh test >&2
  # A black root window: a window not yet painted shows black (see bench/first_frame.cpp).
  # -noreset: a server that resets as each run of the program leaves would refuse the next one
  # for a moment.
  exec xvfb-run -a -s "-noreset -screen 0 1280x1024x24 -br" "$0" --in-x-server "${1:-15}"
fi
runs=$2
bench=build/bench
export LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1 QT_QPA_PLATFORM=xcb

echo "| Figure | Measured | Baseline (same run) | Ratio | Goal | Met |"
echo "|---|---|---|---|---|---|"
"$bench/bench_first_frame" "$runs" build/app/tivorel "$bench/bench_startup_baseline japanese" \
  "$bench/bench_startup_baseline bare"
"$bench/bench_screens" 2>/dev/null
"$bench/bench_timing" 2>/dev/null
"$bench/bench_reliability" build/app/tivorel "$runs" 2>/dev/null
# Opening and closing 2,200 windows on the X server takes minutes on a busy machine; the memory the
# windows keep is the program's own, so the offscreen platform measures it.
QT_QPA_PLATFORM=offscreen "$bench/bench_open_close" 2>/dev/null
"$bench/bench_records"

qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "Machine: $(nproc) processors, ${cpu:-unknown processor}, Qt $qt_version, $(uname -sr);" \
  "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)."
