#!/usr/bin/env bash
# A user's online measurement, in a real window under a virtual X server:
# the user opens a project made for a simulated ISKRA instrument on COM3,
# runs the self-diagnosis on the instrument page, goes to page 4, starts the
# measurement at an interval of 1 s, stops it after five samples and ends the
# program. The project file then holds the five sets, 1 s apart.
# Usage: OnlineSession.sh <path of korvelta> <path of korvelta_simtool>
set -u
EXE="$1"
SIM="$2"
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

T=$(mktemp -d)
XPID=""
SIMPID=""
PPID_PROG=""
cleanup() {
  [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
  [ -n "$SIMPID" ] && kill "$SIMPID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- program output"; cat "$T/prog.log" 2>/dev/null
  echo "--- instrument log (last lines)"; tail -n 20 "$T/sim.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/XSession.sh"

mkdir -p "$T/cfg/KORVELTA" "$T/projects" "$T/home"
export HOME="$T/home"
export XDG_CONFIG_HOME="$T/cfg"
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# The simulated instrument: five good samples, then a frequency out of range,
# which the program does not store (the user's stop does not race a sixth).
"$SIM" serve "$T/sim.log" 5 >"$T/sim.out" 2>&1 &
SIMPID=$!
# It writes its terminal's path when it is ready.
sim_ready() { [ -n "$(head -n 1 "$T/sim.out" 2>/dev/null)" ]; }
wait_for sim_ready || fail "the simulated instrument did not start"
SLAVE=$(head -n 1 "$T/sim.out")
[ -e "$SLAVE" ] || fail "the simulated instrument's terminal $SLAVE is not there"
# COM3 is the simulator's terminal for this user.
printf '[Ports]\nCOM3=%s\n' "$SLAVE" >"$T/cfg/KORVELTA/KORVELTA.ini"

PROJECT="$T/projects/online.MDB"
"$SIM" prepare "$PROJECT" 3 >>"$T/prog.log" 2>&1 || fail "the project could not be prepared"
[ -f "$PROJECT" ] || fail "no project file"

start_xserver

# Lines of the instrument log that match the pattern.
log_count() { grep -c "$1" "$T/sim.log" 2>/dev/null || true; }
log_has() { grep -q "$1" "$T/sim.log" 2>/dev/null; }
# Waits until the instrument log has a line matching the pattern.
wait_log() { wait_for log_has "$1"; }
# The program holds the instrument's terminal open.
port_open() {
  local fd
  for fd in /proc/"$PPID_PROG"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$SLAVE" ] && return 0
  done
  return 1
}
port_closed() { ! port_open; }
sets_in_file() { sqlite3 "file:$PROJECT?mode=ro" 'SELECT COUNT(*) FROM SampledValues' 2>/dev/null; }

start_program

# Open the project.
focus_main
xdotool key ctrl+o
wait_dialog '^Öffnen$' >/dev/null || fail "no open dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 15 "$PROJECT"
xdotool key Return
wait_title "KORVELTA [ Neues Projekt ]"

# The instrument page; its self-diagnosis button has the focus.
open_menu alt+m
choose_item k
sleep 1.5
focus_main
xdotool key space
# The identification asks for the model (input registers 1..3 of address 33).
wait_log '^R 2104000100' || fail "the self-diagnosis did not reach the instrument"
# The diagnosis ends by closing the port; keys pressed before that are
# dropped.
wait_for port_closed || fail "the self-diagnosis did not close the port"
sleep 1

# Page 4. Its forward button has the focus. The grids before the start
# button keep the tab key for their cells, so the user goes backwards: past
# the back button, round to the start button, the page's last control, and
# presses the space bar; the measurement starts (the instrument is read).
open_menu alt+m
choose_item s
sleep 2
focus_main
xdotool key shift+Tab; sleep 0.3
xdotool key shift+Tab; sleep 0.3
xdotool key space
wait_log '^F 1$' || fail "the measurement did not start"

# The sixth reading is the first one out of range: five sets are stored.
wait_log '^F 6$' || fail "the instrument was not read six times"
five_sets() { [ "$(sets_in_file)" = "5" ]; }
wait_for five_sets || fail "the project holds $(sets_in_file) sets after five samples"
# Stop (the start button is the stop button while the run lasts): the
# program closes the instrument's port, and no reading follows within the
# next two and a half seconds, when a running measurement would have read
# twice more.
xdotool key space
wait_for port_closed || fail "the measurement did not stop: the port is still open"
reads=$(log_count '^F ')
sleep 2.5
[ "$(log_count '^F ')" -eq "$reads" ] || fail "the measurement did not stop"

# End the program; leaving the page saves the project.
end_program

# The wiring 1b reads phase 1 of the simulated machine at light load: about
# 232 V, 5.5 A, 230 W at 50 Hz.
rows=$(sqlite3 "file:$PROJECT?mode=ro" \
  'SELECT "Set", t, "U sum" BETWEEN 225 AND 240, "I sum" BETWEEN 4 AND 7, "P sum" BETWEEN 100 AND 400,
          ABS("f sum" - 50) < 0.05, Edit FROM SampledValues ORDER BY "Set"' | tr '\n' ' ')
expected='1|0|1|1|1|1|0 2|1|1|1|1|1|0 3|2|1|1|1|1|0 4|3|1|1|1|1|0 5|4|1|1|1|1|0 '
[ "$rows" = "$expected" ] || fail "sets in the project file: '$rows'"
[ "$(sqlite3 "file:$PROJECT?mode=ro" 'SELECT COUNT(*) FROM ComputedValues')" = "5" ] ||
  fail "the computed values do not hold five sets"

echo "online session passed"
