#!/usr/bin/env bash
# Installs what is missing, builds Tivorel with its tests in build/, checks the code format and runs
# every test through CTest: the whole program, then the chart logic again under the
# undefined-behaviour sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
cmake --build build --target format-check

ctest --test-dir build --output-on-failure -j"$(nproc)"

cmake -S . -B build-ubsan -DTIVOREL_WITH_QT=OFF -DTIVOREL_SANITIZE=undefined -DTIVOREL_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-ubsan -j"$(nproc)"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --test-dir build-ubsan --output-on-failure -j"$(nproc)"
