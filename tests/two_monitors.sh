#!/usr/bin/env bash
# Splits the X server's one screen, 2560 by 1024 pixels, into two monitors: the first of 1280 by
# 1024 at the origin, the second of the geometry given (WIDTHxHEIGHT+X+Y) beside it, as a laptop
# with a television beside it; then runs the command given. The server must run with -noreset, or
# it forgets the monitors as soon as xrandr disconnects. The command learns from
# TIVOREL_TEST_MONITORS how many monitors it must find, so that a server that forgot them fails it.
# Usage: two_monitors.sh SECOND_GEOMETRY COMMAND...
set -euo pipefail

second=$1
shift
[[ $second =~ ^([0-9]+)x([0-9]+)(\+[0-9]+\+[0-9]+)$ ]] || {
    echo "two_monitors.sh: not a geometry: $second" >&2
    exit 2
}
# Physical sizes in millimetres at 96 dots per inch.
millimetres() { echo $(($1 * 254 / 960)); }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
offset=${BASH_REMATCH[3]}

# The first monitor takes Xvfb's one output, "screen", so that the whole-screen monitor goes.
xrandr --setmonitor first 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor second "$width/$(millimetres "$width")x$height/$(millimetres "$height")$offset" none >/dev/null
export TIVOREL_TEST_MONITORS=2
exec "$@"
