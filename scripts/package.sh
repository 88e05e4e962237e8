#!/usr/bin/env bash
# Installs what is missing and builds the Debian package build-package/tivorel_<version>_<arch>.deb.
# Install it with: sudo apt-get install ./build-package/tivorel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
ls build-package/tivorel_*.deb
