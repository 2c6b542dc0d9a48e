# What the sessions under a virtual X server share; sourced by them. The
# session sets T (its temporary folder), EXE (the program) and a fail
# function before it calls these.

# Starts the X server on a free display, chosen by the server itself.
start_xserver() {
  exec 5<> <(:)
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$T/xvfb.log" 2>&1 &
  XPID=$!
  local dnum=""
  for _ in $(seq 1 100); do
    read -r -t 0.1 dnum <&5 && break
  done
  [ -n "$dnum" ] || fail "the X server did not start"
  export DISPLAY=":$dnum"
  # The server answers before the first program connects.
  for _ in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$XPID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the X server on $DISPLAY does not answer"
}

# Waits until a visible window's title matches the pattern; prints its id.
wait_window() {
  local pattern="$1" w=""
  for _ in $(seq 1 150); do
    w=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
main_title() { xdotool getwindowname "$MAIN" 2>/dev/null; }
wait_title() {
  for _ in $(seq 1 150); do
    [ "$(main_title)" = "$1" ] && return 0
    sleep 0.2
  done
  fail "main window title is '$(main_title)', expected '$1'"
}
focus_main() { xdotool windowfocus --sync "$MAIN" 2>/dev/null; sleep 0.5; }

# Starts the program and waits for its main window, after the splash.
start_program() {
  "$EXE" >>"$T/prog.log" 2>&1 &
  PPID_PROG=$!
  MAIN=$(wait_window '^KORVELTA') || fail "no main window"
  # The splash window closes by itself after 2 s; then one window is left.
  sleep 2
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --name '^KORVELTA' 2>/dev/null | wc -l)" -eq 1 ] && break
    sleep 0.2
  done
  MAIN=$(wait_window '^KORVELTA') || fail "no main window after the splash"
}

# Waits until the process has ended; false when it is still there after 30 s.
wait_process_end() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}

# Ends the program with Ctrl+Q; it must end by itself with code 0.
end_program() {
  focus_main
  xdotool key ctrl+q
  wait_process_end "$PPID_PROG" || fail "the program did not end"
  wait "$PPID_PROG"; local rc=$?
  PPID_PROG=""
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}
