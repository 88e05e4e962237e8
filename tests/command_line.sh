#!/usr/bin/env bash
# What the command line answers on the terminal, with no display to open a window on.
# Usage: command_line.sh PATH_TO_TIVOREL VERSION
set -uo pipefail

program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGUMENTS...
# A pattern of "" means that stream must stay empty.
check() {
  local name=$1 expected_status=$2 out_pattern=$3 err_pattern=$4
  shift 5
  "$program" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  local problems=()
  [ "$status" -eq "$expected_status" ] || problems+=("exit status $status, expected $expected_status")
  for stream in out err; do
    local pattern
    if [ "$stream" = out ]; then pattern=$out_pattern; else pattern=$err_pattern; fi
    if [ -z "$pattern" ]; then
      [ ! -s "$work/$stream" ] || problems+=("std$stream should be empty")
    elif ! grep -Eq -- "$pattern" "$work/$stream"; then
      problems+=("std$stream does not match /$pattern/")
    fi
  done
  if [ ${#problems[@]} -gt 0 ]; then
    failures=$((failures + 1))
    echo "FAIL $name: ${problems[*]}"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
  else
    echo "ok   $name"
  fi
}

usage='^Usage: tivorel \[options\]$'
check "version, long" 0 "^tivorel ${version//./\\.}\$" "" -- --version
check "version, short" 0 "^tivorel ${version//./\\.}\$" "" -- -v
check "help, long" 0 '^ +-v, --version ' "" -- --help
check "help, short" 0 '^Usage: .*tivorel \[options\]$' "" -- -h
check "unknown long option" 2 "" "Unknown option 'bogus'" -- --bogus
check "unknown short option" 2 "" "$usage" -- -x
check "value after an option that takes none" 2 "" "$usage" -- --version=2
check "an argument that is no option" 2 "" "Unexpected argument 'chart'" -- chart
check "help among unknown options" 2 "" "$usage" -- --help --bogus

[ "$failures" -eq 0 ]
