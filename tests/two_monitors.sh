#!/usr/bin/env bash
# Splits the X server's one screen, 2560 by 1024 pixels, into two monitors of 1280 by 1024 side by
# side, as a laptop with a television beside it, then runs the command given. The server must run
# with -noreset, or it forgets the monitors as soon as xrandr disconnects.
set -euo pipefail

# The first monitor takes Xvfb's one output, "screen", so that the whole-screen monitor goes.
xrandr --setmonitor first 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor second 1280/338x1024/270+1280+0 none >/dev/null
exec "$@"
