#!/usr/bin/env bash
# Installs the Debian packages Tivorel needs that are missing, then configures and builds it.
# Usage: scripts/setup.sh [run|test]   (test adds what the test suite needs)
set -euo pipefail

cd "$(dirname "$0")/.."

purpose=${1:-run}

packages=(
  cmake g++ make pkg-config
  qt6-base-dev
  # Japanese fonts for the screens' MS Gothic families (the program maps them to IPA Gothic).
  fonts-ipafont-gothic
)
if [ "$purpose" = test ]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    # The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
    clang-14 libclang-rt-14-dev
    xvfb xauth x11-utils x11-xserver-utils libx11-dev
    cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  )
fi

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

build_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$purpose" = test ]; then
  build_options+=(-DTIVOREL_TESTS=ON -DTIVOREL_WERROR=ON)
else
  build_options+=(-DTIVOREL_TESTS=OFF)
fi
cmake -S . -B build "${build_options[@]}" >/dev/null
cmake --build build -j"$(nproc)"
