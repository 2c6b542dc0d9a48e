#!/usr/bin/env bash
# A user prints the evaluation report, in a real window under a virtual X
# server: the user opens a motor project of 60 sets (a 5.5 kW motor of the
# shipped motor database as its machine), goes to the print page,
# presses "Drucken" and saves the report as a PDF file (the PDF
# pseudo-printer is the current printer when the machine has none; the
# session hides any system printer from the program). The file holds the
# report's sections, and the print button can be pressed again afterwards.
# Usage: PrintSession.sh <path of korvelta> <path of korvelta_simtool>
set -u
EXE="$1"
SIM="$2"
for tool in Xvfb xdotool pdftotext sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

T=$(mktemp -d)
XPID=""
PPID_PROG=""
cleanup() {
  [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- program output"; cat "$T/prog.log" 2>/dev/null; exit 1; }

mkdir -p "$T/cfg" "$T/projects" "$T/home" "$T/reports"
export HOME="$T/home"
export XDG_CONFIG_HOME="$T/cfg"
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# No print server: the program sees no system printer, whatever the machine
# has, so the PDF pseudo-printer is the current printer.
export CUPS_SERVER="$T/no-cups.sock"

PROJECT="$T/projects/motor.MDB"
REPORT="$T/reports/bericht"
"$SIM" demo "$PROJECT" 60 >>"$T/prog.log" 2>&1 || fail "the demo project could not be made"
[ -f "$PROJECT" ] || fail "no project file"
# The demo project's machine is a row of the shipped motor database, stored
# as row 1 of the project's own table.
[ "$(sqlite3 "file:$PROJECT?mode=ro" 'SELECT COUNT(*) FROM Motor WHERE set_ID = 1 AND Pmech = 5.5')" = "1" ] ||
  fail "the project has no machine"

. "$(dirname "$0")/XSession.sh"
start_xserver

# Presses the print button by its mnemonic and answers the save dialog with
# the path given; an empty path cancels the dialog. Alt+D is also the file
# menu's mnemonic, and Qt takes turns between the two: one press opens the
# menu, the other gives the button the focus. So the user presses Alt+D
# twice, each time followed by Escape twice (which closes the menu when it
# opened, and leaves the focus where it was before), and the button has the
# focus whichever came first; the space bar presses it.
print_to() {
  focus_main
  xdotool key alt+d; sleep 0.3; xdotool key Escape; sleep 0.3; xdotool key Escape; sleep 0.3
  xdotool key alt+d; sleep 0.3; xdotool key Escape; sleep 0.3; xdotool key Escape; sleep 0.3
  wait_window_gone '^korvelta$' || fail "the file menu did not close"
  xdotool key space
  wait_dialog '^Speichern unter' >/dev/null || fail "the print button did not ask for the PDF file"
  sleep 1
  if [ -z "$1" ]; then
    xdotool key Escape
  else
    xdotool key ctrl+a
    xdotool type --delay 15 "$1"
    xdotool key Return
  fi
  wait_window_gone '^Speichern unter' || fail "the save dialog is still there"
}

start_program

# Open the project.
focus_main
xdotool key ctrl+o
wait_dialog '^Öffnen$' >/dev/null || fail "no open dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 15 "$PROJECT"
xdotool key Return
wait_window_gone '^Öffnen$' || fail "the open dialog is still there"
project_in_title() { case "$(main_title)" in *"["*"]"*) return 0 ;; esac; return 1; }
wait_for project_in_title || fail "no project in the caption: '$(main_title)'"

# The print page (File > Print, Ctrl+P); it evaluates the sets when it opens.
focus_main
xdotool key ctrl+p
sleep 3

# Print; the report goes into the PDF file, ".pdf" added to the name.
print_to "$REPORT"
PDF="$REPORT.pdf"
deadline=$((SECONDS + 90))
text=""
while [ $SECONDS -lt $deadline ]; do
  if [ -s "$PDF" ] && text=$(pdftotext -enc UTF-8 "$PDF" - 2>/dev/null) && [ -n "$text" ]; then
    break
  fi
  text=""
  sleep 0.5
done
[ -n "$text" ] || fail "no readable report at $PDF"
for heading in "Projektübersicht" "Extremwerte" "Energieangaben" "Messtabelle"; do
  grep -qF "$heading" <<<"$text" || fail "the report lacks '$heading'"
done
grep -qE "Einzeldiagramm|Gesamtdiagramm" <<<"$text" || fail "the report lacks a diagram"

# The print button is enabled again: a second press asks for a file again
# (cancelled: nothing more is printed).
sleep 1
print_to ""
[ "$(ls "$T/reports" | wc -l)" -eq 1 ] || fail "reports folder: $(ls "$T/reports" | tr '\n' ' ')"

end_program
echo "print session passed"
