#!/usr/bin/env bash
# Runs the test given with its Wine prefixes in a temporary folder of its own, and ends their Wine
# servers however the test ends. A test stopped midway (a function out of time) leaves its
# persistent server and Wine's services running, and they hold the test's output open: CTest
# would wait for them for ever.
set -u
folder=$(mktemp -d)
TMPDIR=$folder "$@"
status=$?
for prefix in "$folder"/*/prefix; do
  if [ -d "$prefix" ]; then
    TMPDIR=$folder WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  fi
done
rm -rf "$folder"
exit "$status"
