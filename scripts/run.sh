#!/usr/bin/env bash
# Installs what is missing, builds Tivorel and starts it with the options given, as
# `scripts/run.sh --screening`.
set -euo pipefail
cd "$(dirname "$0")/.."

# Said before anything is installed or built, which takes minutes.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start Tivorel from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi
scripts/setup.sh run
exec build-run/app/tivorel "$@"
