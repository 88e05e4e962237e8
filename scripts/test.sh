#!/usr/bin/env bash
# Installs what is missing, builds Tivorel with its tests in build/, checks the code format and runs
# every test through CTest: the whole program, then the whole program again under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz
# target of the text conversions; last, the Windows build and its tests under Wine when Qt for
# Windows has been built once (scripts/windows.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
cmake --build build --target format-check

ctest --test-dir build --output-on-failure -j"$(nproc)"

# Everything (chart logic, pictures, windows, program, tests) with the sanitizers; any report fails.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTIVOREL_TESTS=ON -DTIVOREL_WERROR=ON \
  -DTIVOREL_SANITIZE=address,undefined,float-cast-overflow >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# The chart logic's text conversions under libFuzzer (clang), each for TIVOREL_FUZZ_SECONDS.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIVOREL_WITH_QT=OFF -DTIVOREL_TESTS=OFF -DTIVOREL_FUZZ=ON -DTIVOREL_WERROR=ON \
  -DTIVOREL_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz -j"$(nproc)"
ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"

# The Windows build and its tests under Wine, when Qt for Windows is built (scripts/windows.sh).
scripts/windows.sh --if-qt-cached
