#!/usr/bin/env bash
# A user changes the language in a real window under a virtual X server:
# "Optionen" / "Sprache" / "English", yes to the restart; the program ends,
# starts again by itself and speaks English: its menus answer to the English
# accelerators and the new-project dialog has its English title. The window
# opens again where the user had moved it.
# Usage: LanguageSession.sh <path of korvelta>
set -u
EXE="$1"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -f "$(dirname "$EXE")/LANGUAGES/English.lng" ] || { echo "FAIL: no English.lng beside the program"; exit 1; }

T=$(mktemp -d)
XPID=""
PPID_PROG=""
RESTARTED=""
cleanup() {
  [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
  [ -n "$RESTARTED" ] && kill "$RESTARTED" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- program output"; cat "$T/prog.log" 2>/dev/null; exit 1; }

mkdir -p "$T/cfg" "$T/home"
export HOME="$T/home"
export XDG_CONFIG_HOME="$T/cfg"
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

. "$(dirname "$0")/XSession.sh"
start_xserver

start_program
wait_title "KORVELTA "

# The user moves the window and makes it smaller.
place() { xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p, g}'; }
placed_at() { [ "$(place "$1")" = "$2" ]; }
xdotool windowsize "$MAIN" 900 640
xdotool windowmove "$MAIN" 120 90
wait_for placed_at "$MAIN" "120,90 900x640" || fail "the window did not move: $(place "$MAIN")"

# "&Optionen", "&Sprache": the submenu opens on "Deutsch"; one down is English.
open_menu alt+o
xdotool key s
submenu_open() { [ "$(window_count '^korvelta$')" -ge 2 ]; }
wait_for submenu_open || fail "the language submenu did not open"
xdotool key Down; sleep 0.4
choose_item Return
# The question whether to restart now (a message box titled like the main
# window): Yes is the first button.
wait_box '^KORVELTA' >/dev/null || fail "no restart question"
xdotool key Return

# The first program ends by itself and the second one comes up.
wait_process_end "$PPID_PROG" || fail "the program did not end for the restart"
wait "$PPID_PROG"; rc=$?
PPID_PROG=""
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
grep -q "^LangFile=English.lng" "$T/cfg/KORVELTA/KORVELTA.ini" || fail "the language was not stored"

MAIN=$(wait_window '^KORVELTA ') || fail "the program did not start again"
RESTARTED=$(xdotool getwindowpid "$MAIN" 2>/dev/null)
wait_window_gone '^korvelta$' || fail "the splash window did not close"
wait_for placed_at "$MAIN" "120,90 900x640" || fail "the restarted window lies at $(place "$MAIN"), not where it was left"

# "&File" / "&New" exist only in English.
open_menu alt+f
choose_item n
DLG=$(wait_window '^Create new project') || fail "no English new-project dialog after alt+f, n"
focus_window "$DLG"
xdotool key Escape
wait_window_gone '^Create new project' || fail "the new-project dialog did not close"

# Ctrl+Q ends it.
focus_main
xdotool key ctrl+q
wait_process_end "$RESTARTED" || fail "the restarted program did not end"
RESTARTED=""
echo "language session passed"
