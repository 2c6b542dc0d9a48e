#!/usr/bin/env bash
# The program as a package installs it. The build is installed into a staging
# root (cmake --install, prefix /usr, DESTDIR), the menu entry and the
# AppStream description are validated, and the installed program is started
# from there as a user starts it, in a real window under a virtual X server
# with a fresh home folder:
#   - by the relative path of its bin link from another working folder: the
#     first start copies the installed motor database into the user's data
#     folder; F1 hands the installed German manual to the desktop;
#     "Optionen" / "Sprache" offers the installed English language file, and
#     the program restarts itself in English, where F1 hands over the English
#     manual;
#   - by its name on the PATH, from the home folder: it speaks English again.
# Its main window and its new-project dialog carry its icon.
# Nothing may be written into the staging root meanwhile. Last, the installed
# simulated instrument makes a demo project from the installed motor database,
# and fails without it.
# The desktop is a stand-in: a program entry for PDF files in the user's data
# folder and an "xdg-open" (the opener Qt hands documents to) that writes down
# what it was given.
# Usage: InstalledSession.sh <cmake> <build folder>
set -u
CMAKE="$1"
BUILD="$2"
for tool in Xvfb xdotool xprop sqlite3 desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

T=$(mktemp -d)
XPID=""
PPID_PROG=""
RESTARTED=""
HIDDEN=""
cleanup() {
  [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
  [ -n "$RESTARTED" ] && kill "$RESTARTED" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  [ -n "$HIDDEN" ] && mv "$HIDDEN.hidden" "$HIDDEN" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- program output"; cat "$T/prog.log" 2>/dev/null; exit 1; }

STAGE="$T/stage"
DESTDIR="$STAGE" "$CMAKE" --install "$BUILD" --prefix /usr >"$T/install.log" 2>&1 ||
  fail "the installation failed: $(tail -n 5 "$T/install.log")"

# --- what the installation holds for the desktop
found() { find "$STAGE" "$@" | sort; }
ENTRY=$(found -path '*/usr/share/applications/*.desktop')
[ "$(echo "$ENTRY" | wc -w)" -eq 1 ] || fail "not one menu entry in share/applications: '$ENTRY'"
METAINFO=$(found -path '*/usr/share/metainfo/*.metainfo.xml')
[ "$(echo "$METAINFO" | wc -w)" -eq 1 ] || fail "not one AppStream file in share/metainfo: '$METAINFO'"
said=$(desktop-file-validate "$ENTRY" 2>&1) || fail "desktop-file-validate failed: $said"
[ -z "$said" ] || fail "desktop-file-validate reports: $said"
said=$(appstreamcli validate --no-net "$METAINFO" 2>&1) || fail "appstreamcli validate failed: $said"
ID=$(basename "$ENTRY" .desktop)
[ "$(basename "$METAINFO" .metainfo.xml)" = "$ID" ] || fail "the AppStream file is not named after the entry $ID"
grep -qF "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" ||
  fail "the AppStream file does not launch $ID.desktop"
key() { sed -n "s/^$1=//p" "$ENTRY" | head -n 1; }
COMMAND=$(key Exec | cut -d' ' -f1)
[ -x "$STAGE/usr/bin/$COMMAND" ] || fail "the entry starts '$COMMAND', which is not in /usr/bin"
ICON=$(key Icon)
ICONS="$STAGE/usr/share/icons/hicolor"
[ -f "$ICONS/scalable/apps/$ICON.svg" ] || fail "no scalable icon $ICON.svg"
for size in 16 22 24 32 48 64 128 256; do
  png="$ICONS/${size}x${size}/apps/$ICON.png"
  [ -f "$png" ] || fail "no icon $ICON.png of $size pixels"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is no PNG of $size x $size: $(file "$png")"
done

snapshot() { (cd "$STAGE" && find . -printf '%y %m %s %T@ %p %l\n' | LC_ALL=C sort); }
snapshot >"$T/stage.before"

# --- a fresh user with a desktop that has a program for PDF files
mkdir -p "$T/home" "$T/elsewhere" "$T/bin"
export HOME="$T/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_DIRS XDG_CURRENT_DESKTOP
mkdir -p "$HOME/.local/share/applications"
printf '[Desktop Entry]\nType=Application\nName=PDF viewer\nExec=xdg-open %%f\nMimeType=application/pdf;\n' \
  >"$HOME/.local/share/applications/pdf-viewer.desktop"
OPENED="$T/opened"
: >"$OPENED"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$OPENED" >"$T/bin/xdg-open"
chmod +x "$T/bin/xdg-open"
export PATH="$T/bin:$PATH"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

. "$(dirname "$0")/XSession.sh"
start_xserver

INI="$HOME/.config/KORVELTA/KORVELTA.ini"
COPY="$HOME/.local/share/KORVELTA/KORVELTA/MOTOR_DB.MDB"
SHIPPED=$(found -type f -name MOTOR_DB.MDB)
[ "$(echo "$SHIPPED" | wc -w)" -eq 1 ] || fail "not one motor database in the installation: '$SHIPPED'"
motors() { sqlite3 -readonly "$1" 'SELECT "set_ID", "Hersteller", "Pmech" FROM "Motor" ORDER BY "set_ID"'; }

# F1 hands the manual to the desktop: the opener gets the installed file.
manual_count() { [ "$(wc -l <"$OPENED")" -ge "$1" ]; }
check_manual() {
  local n="$1" name="$2" url path
  focus_main
  xdotool key F1
  wait_for manual_count "$n" || fail "F1 handed nothing to the desktop (expected $name)"
  url=$(sed -n "${n}p" "$OPENED")
  path="${url#file://}"
  [ "$url" != "$path" ] || fail "F1 handed '$url', no file, to the desktop"
  [ "$(basename "$path")" = "$name" ] || fail "F1 opened $path, not $name"
  case "$(realpath "$path")" in
    "$STAGE"/*) ;;
    *) fail "F1 opened $path, outside the installation" ;;
  esac
  cmp -s "$path" "$BUILD/LANGUAGES/$name" || fail "F1 opened $path, which is not the built $name"
}

# The first start, by the relative path of the bin link from another folder.
cd "$T/elsewhere"
EXE="../stage/usr/bin/$COMMAND"
start_program
wait_title "KORVELTA "
has_icon "$MAIN" || fail "the installed program's main window carries no icon"
[ -d "$HOME/Documents/KORVELTA" ] || fail "no projects folder in the user's documents"
copied() { [ -f "$COPY" ] && grep -qxF "Mdb=$COPY" "$INI" 2>/dev/null; }
wait_for copied || fail "the first start gave the user no copy of the motor database (Mdb: '$(grep '^Mdb=' "$INI" 2>/dev/null)')"
[ -n "$(motors "$SHIPPED")" ] || fail "the installed motor database holds no motors"
[ "$(motors "$COPY")" = "$(motors "$SHIPPED")" ] || fail "the user's motor database does not hold the installed motors"
check_manual 1 Documentation_deu.pdf

# "Optionen" / "Sprache": the submenu lists the installed English file below
# "Deutsch"; yes to the restart.
open_menu alt+o
xdotool key s
submenu_open() { [ "$(window_count '^korvelta$')" -ge 2 ]; }
wait_for submenu_open || fail "the language submenu did not open"
xdotool key Down; sleep 0.4
choose_item Return
wait_box '^KORVELTA' >/dev/null || fail "no restart question: the language submenu offered no other language"
xdotool key Return
wait_process_end "$PPID_PROG" || fail "the program did not end for the restart"
wait "$PPID_PROG"; rc=$?
PPID_PROG=""
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
grep -q "^LangFile=English.lng" "$INI" || fail "the language was not stored"

# The installed program started itself again, in English.
english() {
  open_menu alt+f
  choose_item n
  DLG=$(wait_window '^Create new project') || fail "no English new-project dialog after alt+f, n ($1)"
  has_icon "$DLG" || fail "the new-project dialog carries no icon ($1)"
  focus_window "$DLG"
  xdotool key Escape
  wait_window_gone '^Create new project' || fail "the new-project dialog did not close"
}
MAIN=$(wait_window '^KORVELTA ') || fail "the program did not start again"
RESTARTED=$(xdotool getwindowpid "$MAIN" 2>/dev/null)
wait_window_gone '^korvelta$' || fail "the splash window did not close"
english "after the restart"
check_manual 2 Documentation_eng.pdf
focus_main
xdotool key ctrl+q
wait_process_end "$RESTARTED" || fail "the restarted program did not end"
RESTARTED=""

# By its name on the PATH, from the home folder.
cd "$HOME"
export PATH="$STAGE/usr/bin:$PATH"
EXE="$COMMAND"
start_program
english "started by its name"
end_program

snapshot >"$T/stage.after"
diff "$T/stage.before" "$T/stage.after" >"$T/stage.diff" ||
  fail "the program wrote into its installation: $(head -n 20 "$T/stage.diff")"

# The simulated instrument takes its machine from the installed database.
cd "$T/elsewhere"
SIM=$(found -path '*/usr/bin/*' -name "$COMMAND-*simulator*")
[ "$(echo "$SIM" | wc -w)" -eq 1 ] || fail "not one simulated instrument in /usr/bin: '$SIM'"
"$SIM" demo "$T/elsewhere/DEMO.MDB" 3 >"$T/sim.out" 2>&1 || fail "the installed simulator made no demo: $(cat "$T/sim.out")"
head -c 15 "$T/elsewhere/DEMO.MDB" | grep -q "SQLite format 3" || fail "the demo project is no database"
HIDDEN="$SHIPPED"
mv "$SHIPPED" "$SHIPPED.hidden"
if "$SIM" demo "$T/elsewhere/DEMO2.MDB" 3 >"$T/sim.out" 2>&1; then
  fail "the installed simulator made a demo without the installed motor database"
fi
mv "$SHIPPED.hidden" "$SHIPPED"
HIDDEN=""

echo "installed session passed"
