#!/usr/bin/env bash
# Builds Tivorel for Windows (x86-64) on Debian and tests it under Wine. Installs what is missing,
# builds a static Qt for Windows once into a cache folder outside the source tree (about 40 minutes
# on two cores; scripts/windows-qt.sh), cross-builds the program and writes into build-windows/:
#   tivorel-<version>-windows-x64.zip   a folder to copy and run, nothing to install
#   tivorel-<version>-setup.exe         a per-user installer with a Start menu entry and uninstaller
# then runs the chart logic's tests, and the real program from the zip and the installer, under
# Wine in a private X server.
# Usage: scripts/windows.sh [--if-qt-cached | --configure-only DIR]
#   --if-qt-cached      does all of it only when Qt for Windows is already built, and otherwise says
#                       in one line that it skipped (what scripts/test.sh uses)
#   --configure-only DIR  only configures the cross build in DIR with the cached Qt, installing and
#                       building nothing (what the test of a cache shared by clones uses)
set -euo pipefail
cd "$(dirname "$0")/.."

qt_is_cached() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null &&
    [ -f "$(scripts/windows-qt.sh --print-prefix)/.complete" ]
}

configure() { # build folder, Qt folder
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$2/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_EXE_LINKER_FLAGS=-static -DTIVOREL_TESTS=ON -DTIVOREL_WERROR=ON \
    -DTIVOREL_GOOGLETEST_SOURCE=/usr/src/googletest \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/wine/wine.sh" \
    -DTIVOREL_QT_LICENSES="$2/licenses" \
    -DTIVOREL_QT_SOURCE_VERSION="$(dpkg-query -W -f='${Version}' qt6-base-dev)" >/dev/null
}

case "${1:-}" in
  --if-qt-cached)
    if ! qt_is_cached; then
      echo "Windows build and tests skipped: Qt for Windows is not built yet (scripts/windows.sh builds it)."
      exit 0
    fi ;;
  --configure-only)
    qt_is_cached || { echo "Qt for Windows is not built yet (scripts/windows.sh builds it)." >&2; exit 1; }
    configure "$2" "$(scripts/windows-qt.sh --print-prefix)"
    exit 0 ;;
esac

scripts/setup.sh windows
qt=$(scripts/windows-qt.sh)
build=build-windows

configure "$build" "$qt"
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" --target package windows-installer
ls -l "$build"/tivorel-*-windows-x64.zip "$build"/tivorel-*-setup.exe

# The chart logic's tests, run by Wine in the tests' prefix, made first so two tests do not both
# make it.
tests/wine/wine.sh wineboot --init 2>/dev/null
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The program as a user has it, from the zip and the installer, driven in a private X server from
# the test build (which scripts/setup.sh windows made).
ctest --test-dir build --output-on-failure -L windows
