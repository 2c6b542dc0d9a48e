#!/usr/bin/env bash
# Drives the program as a user would, in a real window under a virtual X
# server: a new project, close it, open it again, end the program; then start
# it once more and open the project from the recent-files list. The program
# is started from its build folder: its main window and its dialogs carry its
# icon all the same.
# Usage: UserSession.sh <path of korvelta>
set -u
EXE="$1"
for tool in Xvfb xdotool xprop; do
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

mkdir -p "$T/cfg" "$T/projects" "$T/home"
# The user's folders lie in the session's own home folder.
export HOME="$T/home"
export XDG_CONFIG_HOME="$T/cfg"
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

. "$(dirname "$0")/XSession.sh"
start_xserver

open_first_recent_file() {
  open_menu alt+d
  # From the first item upwards: "Beenden", then the newest recent file.
  xdotool key Up; sleep 0.4; xdotool key Up; sleep 0.4
  choose_item Return
}

PROJECT="$T/projects/userproj.MDB"

start_program
wait_title "KORVELTA "
has_icon "$MAIN" || fail "the main window carries no icon"
# The first start made the projects folder in the user's documents and gave
# the user a copy of the motor database.
[ -d "$HOME/Documents/KORVELTA" ] || fail "no projects folder in the user's documents"
[ -f "$HOME/.local/share/KORVELTA/KORVELTA/MOTOR_DB.MDB" ] || fail "no copy of the motor database"

# New project under a name of our own.
focus_main
xdotool key ctrl+n
DLG=$(wait_dialog '^Neues Projekt erstellen') || fail "no new-project dialog"
has_icon "$DLG" || fail "the new-project dialog carries no icon"
sleep 1
xdotool key ctrl+a
xdotool type --delay 15 "$T/projects/userproj"
xdotool key Return
wait_title "KORVELTA [ Neues Projekt ]"
[ -f "$PROJECT" ] || fail "no project file"

# Close it (the caption keeps the name of the project shown last).
focus_main
xdotool key ctrl+w
sleep 1

# Open it again through the open dialog; opening puts it on the recent-files list.
focus_main
xdotool key ctrl+o
DLG=$(wait_dialog '^Öffnen$') || fail "no open dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 15 "$PROJECT"
xdotool key Return
wait_window_gone '^Öffnen$' || fail "the open dialog is still there"
sleep 0.5

end_program
grep -q "userproj.MDB" "$T/cfg/KORVELTA/KORVELTA.ini" || fail "the recent-files list was not stored"
head -c 15 "$PROJECT" | grep -q "SQLite format 3" || fail "the project file is no database"

# The next start lists the project and opens it.
start_program
open_first_recent_file
wait_title "KORVELTA [ Neues Projekt ]"
end_program

echo "user session passed"
