#!/usr/bin/env bash
# What the command line answers on the terminal, with no display to open a window on, in the
# language of the locale: Japanese under a Japanese one, English under any other.
# Usage: command_line.sh PATH_TO_TIVOREL VERSION
set -uo pipefail

program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LC_ALL LC_MESSAGES LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGUMENTS...
# runs the program under the locale LANG; a pattern of "" means that stream must stay empty.
check() {
  local name="$1 ($LANG)" expected_status=$2 out_pattern=$3 err_pattern=$4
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

version_line="^tivorel ${version//./\\.}\$"
for LANG in C.UTF-8 de_DE.UTF-8; do
  export LANG
  usage='^Usage: tivorel \[options\]$'
  check "version, long" 0 "$version_line" "" -- --version
  check "version, short" 0 "$version_line" "" -- -v
  check "help, long" 0 '^ +-v, --version +Shows the version and ends\.$' "" -- --help
  check "help, short" 0 '^Usage: .*tivorel \[options\]$' "" -- -h
  check "help names the guide" 0 '^User guide: /.*/docs/user-guide\.html$' "" -- --help
  check "unknown long option" 2 "" "Unknown option 'bogus'" -- --bogus
  check "unknown short option" 2 "" "$usage" -- -x
  check "value after an option that takes none" 2 "" "Unexpected value after '--version'" -- --version=2
  check "an argument that is no option" 2 "" "Unexpected argument 'chart'" -- chart
  check "help among unknown options" 2 "" "$usage" -- --help --bogus
done

export LANG=ja_JP.UTF-8
usage='^使い方: tivorel \[オプション\]$'
check "version" 0 "$version_line" "" -- --version
check "help, long" 0 '^ +-v, --version +バージョンを表示して終了します。$' "" -- --help
check "help, short" 0 '^使い方: .*tivorel \[オプション\]$' "" -- -h
check "help names the guide" 0 '^使い方ガイド: /.*/docs/ja/user-guide\.html$' "" -- --help
check "unknown long option" 2 "" "^tivorel: 'bogus' というオプションはありません。$" -- --bogus
check "unknown short option" 2 "" "$usage" -- -x
check "value after an option that takes none" 2 "" "'--version' には値を付けられません。" -- --version=2
check "an argument that is no option" 2 "" "余分な引数 'chart' があります。" -- chart
check "help among unknown options" 2 "" "^詳しくは 'tivorel --help' を実行して下さい。$" -- --help --bogus

[ "$failures" -eq 0 ]
