#!/usr/bin/env bash
# Runs tests of the test program in real windows under a virtual X server,
# the user's input made by xdotool through the X server.
# Usage: TestsUnderX.sh <path of korvelta_tests> <gtest filter> [<X screens>]
# The X screens are given as Xvfb takes them ("-screen 0 800x600x24 -screen
# 1 1920x1080x24"); one screen of 1280 x 1024 when none are given. With
# KORVELTA_WM=openbox in the environment, openbox manages the screen as a
# user's desktop would (frames, focus, Alt+F4); without, no window manager
# runs.
set -u
EXE="$1"
FILTER="$2"
X_SCREENS="${3:-}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

T=$(mktemp -d)
XPID=""
WMPID=""
cleanup() {
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null && wait "$WMPID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

. "$(dirname "$0")/XSession.sh"
start_xserver
case "${KORVELTA_WM:-}" in
  "") ;;
  openbox) start_wm ;;
  *) fail "unknown window manager KORVELTA_WM=$KORVELTA_WM" ;;
esac
export QT_QPA_PLATFORM=xcb
"$EXE" --gtest_filter="$FILTER"
