#!/usr/bin/env bash
# Installs the Debian packages Tivorel needs that are missing, then configures and builds it.
# Usage: scripts/setup.sh [run|test|windows|package|screenshots]
#   run          the program, in build-run/
#   test         the program and every test, in build/
#   windows      as test, and what the Windows build and its tests under Wine need (the build of
#                Windows itself is scripts/windows.sh's)
#   package      the Debian package, in build-package/
#   screenshots  the program, in build-run/, and the tools that drive it and photograph its windows
# Each tree keeps its own options, so a user's build never takes the test options (-Werror) and
# switching between them rebuilds nothing.
set -euo pipefail

cd "$(dirname "$0")/.."

purpose=${1:-run}

packages=(
  cmake g++ make pkg-config
  qt6-base-dev
  # Qt's translation tools (lupdate, lrelease and their CMake package) for the command line's
  # Japanese, and cmark-gfm, which makes the installed guides' HTML from the Markdown.
  qt6-tools-dev qt6-l10n-tools cmark-gfm
  # Japanese fonts for the screens' MS Gothic families (the program maps them to IPA Gothic).
  fonts-ipafont-gothic
  # Qt's own texts in the user's language: the print dialog.
  qt6-translations-l10n
  # The presentation sound: the desktop's alert sound from the sound theme, played through the
  # desktop's sound server (PulseAudio, or PipeWire serving PulseAudio's clients).
  libcanberra-dev libcanberra0 libcanberra-pulse sound-theme-freedesktop
  # The round trip to the X server after the first frame.
  libxcb1-dev
)
# What CPack needs for the package's library dependencies (dpkg-shlibdeps, and file to find them).
package_tools=(dpkg-dev file)
x_server=(xvfb xauth x11-utils)
test_packages=(
      libgtest-dev libbenchmark-dev
      "${x_server[@]}" x11-xserver-utils libx11-dev libxdamage-dev libxtst-dev
      cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
      "${package_tools[@]}" desktop-file-utils appstream
      clang-format
      # The check of the links between the user's pages.
      python3
      # A private sound server to record the program with, and clicks as a user's.
      pulseaudio pulseaudio-utils xdotool
      # The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
      clang-14 libclang-rt-14-dev
)
# The Windows build: the MinGW-w64 cross-compiler (its posix threads), Ninja, NSIS for the
# installer, Qt's source fetched by apt (dpkg-dev unpacks it), and for its tests Wine (which prints
# through CUPS with libcups2), a window manager, and OCR that reads the Japanese on its screens.
windows_packages=(
  g++-mingw-w64-x86-64-posix ninja-build nsis dpkg-dev
  wine wine64 libcups2 openbox fontconfig tesseract-ocr tesseract-ocr-jpn
)
case $purpose in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  windows) packages+=("${test_packages[@]}" "${windows_packages[@]}") ;;
  package) packages+=("${package_tools[@]}") ;;
  screenshots) packages+=("${x_server[@]}" xdotool x11-apps netpbm) ;;
  *)
    echo "usage: scripts/setup.sh [run|test|windows|package|screenshots]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=build
build_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
case $purpose in
  # The Windows program's tests, which drive it from here, are in the test build only with windows.
  test) build_options+=(-DTIVOREL_TESTS=ON -DTIVOREL_WERROR=ON -DTIVOREL_WINDOWS_BUILD=) ;;
  windows) build_options+=(-DTIVOREL_TESTS=ON -DTIVOREL_WERROR=ON -DTIVOREL_WINDOWS_BUILD="$PWD/build-windows") ;;
  package)
    build=build-package
    build_options+=(-DTIVOREL_TESTS=OFF)
    targets=(--target package)
    ;;
  *)
    build=build-run
    build_options+=(-DTIVOREL_TESTS=OFF -DTIVOREL_WERROR=OFF)
    ;;
esac
cmake -S . -B "$build" "${build_options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
