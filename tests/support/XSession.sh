# What the sessions under a virtual X server share; sourced by them. The
# session sets T (its temporary folder), EXE (the program) and a fail
# function before it calls these.
#
# Every wait here waits for something to happen: a window, a title, the end
# of a process. WAIT_CAP is only the bound after which it is given up, long
# enough for a slow machine that is busy with other work.
WAIT_CAP=60

# Runs the command until it succeeds; false when it has not within WAIT_CAP
# seconds.
wait_for() {
  local deadline=$((SECONDS + WAIT_CAP))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# Starts the X server on a free display. Sessions that run at the same time
# (also those of other builds on the machine) each pick a number of their
# own; when two pick the same one, the server's lock file lets only one of
# them have it, the other server ends at once and this tries the next number.
# X_SCREENS, when set, gives the server's screens as Xvfb takes them; the
# programs open on the first.
#
# The server runs with -noreset. Without it, it starts over whenever its last
# client leaves, and every xdotool here is a client that comes and goes: the
# first one that asks whether the server answers, and those that look for a
# window while no program is connected. A program that connects while the
# server handles such a leave is closed with the others before it has its
# answer, and cannot open the display; on a busy machine the server often
# takes both at once.
start_xserver() {
  local dnum=$((100 + (RANDOM + $$) % 800)) said="" deadline
  local screens
  read -r -a screens <<<"${X_SCREENS:--screen 0 1280x1024x24}"
  for _ in $(seq 1 20); do
    exec 5<> <(:)
    # The server writes its number to descriptor 5 once it listens.
    Xvfb ":$dnum" -displayfd 5 "${screens[@]}" -nolisten tcp -noreset >"$T/xvfb.log" 2>&1 &
    XPID=$!
    said=""
    deadline=$((SECONDS + WAIT_CAP))
    while [ -z "$said" ] && [ "$SECONDS" -lt "$deadline" ]; do
      read -r -t 0.2 said <&5 && break
      kill -0 "$XPID" 2>/dev/null || break
    done
    exec 5<&-
    [ "$said" = "$dnum" ] && break
    kill "$XPID" 2>/dev/null
    wait "$XPID" 2>/dev/null
    XPID=""
    dnum=$((dnum + 1))
  done
  [ -n "$XPID" ] || fail "the X server did not start: $(tail -n 3 "$T/xvfb.log" 2>/dev/null)"
  export DISPLAY=":$dnum"
  # The server answers before the first program connects.
  wait_for x_answers || fail "the X server on $DISPLAY does not answer"
}

# A window manager runs on the screen: the root window names the window it
# checks itself by (_NET_SUPPORTING_WM_CHECK), and that window names the
# manager.
wm_manages() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*$') || return 1
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '= "'
}

# Starts openbox on $DISPLAY as the screen's window manager and waits until
# it manages the screen. It runs with the configuration its package installs
# (the default theme, its title bar "NLIMC": the close button at the right,
# Alt+F4 closes a window) and a home of its own inside $T, so nothing of the
# user's configuration or session is read or written. cleanup stops it
# (WMPID).
start_wm() {
  command -v openbox >/dev/null || fail "missing openbox"
  command -v xprop >/dev/null || fail "missing xprop"
  local home="$T/wm"
  mkdir -p "$home/config" "$home/cache" "$home/data"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$T/wm.log" 2>&1 &
  WMPID=$!
  wait_for wm_manages || fail "openbox does not manage $DISPLAY: $(tail -n 3 "$T/wm.log" 2>/dev/null)"
}

# Visible windows of the program whose title matches the pattern (an
# extended regular expression). The main window's title begins with
# "KORVELTA " (so do the program's message boxes); its popup menus and its
# splash window are called "korvelta" (the splash window only in its
# _NET_WM_NAME, so the titles are read as xdotool getwindowname gives them).
windows() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^korvelta$' 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null | grep -qE "$1" && echo "$w"
  done
}
window_count() { windows "$1" | wc -l; }
visible() { [ -n "$(windows "$1")" ]; }
not_visible() { ! visible "$1"; }
count_at_least() { [ "$(window_count "$1")" -ge "$2" ]; }

# Waits until a visible window's title matches the pattern; prints its id.
wait_window() {
  wait_for visible "$1" || return 1
  windows "$1" | head -n 1
}
# Waits until no visible window's title matches the pattern.
wait_window_gone() { wait_for not_visible "$1"; }

# The window carries an icon for the desktop (_NET_WM_ICON), as the window
# managers that show it in a task bar or window list read it.
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON(CARDINAL) = '; }

main_title() { xdotool getwindowname "$MAIN" 2>/dev/null; }
title_is() { [ "$(main_title)" = "$1" ]; }
wait_title() {
  wait_for title_is "$1" || fail "main window title is '$(main_title)', expected '$1'"
}
# Gives the window the keyboard and waits until the X server has done so.
focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null; }
focus_main() { focus_window "$MAIN"; sleep 0.5; }
# Waits for a dialog window and gives it the keyboard; prints its id.
wait_dialog() {
  local w
  w=$(wait_window "$1") || return 1
  focus_window "$w"
  echo "$w"
}

# Waits for a window besides the main window whose title matches the
# pattern (the program's message boxes are titled like the main window) and
# gives it the keyboard; prints its id.
other_window() { windows "$1" | grep -vx "$MAIN" | head -n 1; }
has_other_window() { [ -n "$(other_window "$1")" ]; }
wait_box() {
  local w
  wait_for has_other_window "$1" || return 1
  w=$(other_window "$1")
  focus_window "$w"
  echo "$w"
}

# A popup menu of the program is open.
menu_open() { visible '^korvelta$'; }
# Opens a menu of the main window by its accelerator key (alt+...). A key
# that comes while the program still ends an instrument exchange or a long
# operation is dropped, as the program drops all input then; so when the
# menu has not opened after a while, the window gets the keyboard again and
# the key is pressed again.
menu_opens_soon() {
  local deadline=$((SECONDS + 10))
  until menu_open; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
open_menu() {
  local try
  for try in 1 2 3; do
    focus_main
    xdotool key "$1"
    menu_opens_soon && return 0
  done
  wait_for menu_open || fail "the menu of $1 did not open"
}
# Chooses the item of the open menu by its key; waits until the menus have
# closed.
choose_item() {
  xdotool key "$1"
  wait_window_gone '^korvelta$' || fail "the menu did not close after $1"
}

# Starts the program and waits for its main window, then until the splash
# window has closed itself (2 s after its load), so that keys go to the main
# window.
start_program() {
  "$EXE" >>"$T/prog.log" 2>&1 &
  PPID_PROG=$!
  MAIN=$(wait_window '^KORVELTA ') || fail "no main window"
  wait_window_gone '^korvelta$' || fail "the splash window did not close"
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits until the process has ended; false when it is still there after
# WAIT_CAP seconds.
wait_process_end() { wait_for process_ended "$1"; }

# Ends the program with Ctrl+Q; it must end by itself with code 0.
end_program() {
  focus_main
  xdotool key ctrl+q
  wait_process_end "$PPID_PROG" || fail "the program did not end"
  wait "$PPID_PROG"; local rc=$?
  PPID_PROG=""
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}
