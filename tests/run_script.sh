#!/usr/bin/env bash
# The README's first command starts the program it builds with every option it is given: asked for
# the screening and the version, the program prints the version and ends. The display cannot be
# opened, so a program started without the last option, which opens its window, fails.
# Usage: run_script.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."

version=$1
output=$(DISPLAY=:unreachable scripts/run.sh --screening --version 2>&1) || {
  echo "scripts/run.sh --screening --version failed:" >&2
  printf '%s\n' "$output" | tail -n 5 >&2
  exit 1
}
last_line=$(printf '%s\n' "$output" | tail -n 1)
if [ "$last_line" != "tivorel $version" ]; then
  echo "scripts/run.sh --screening --version ended with \"$last_line\", expected \"tivorel $version\"" >&2
  exit 1
fi
