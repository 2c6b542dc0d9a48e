#!/usr/bin/env bash
# Starts the program in a fresh home folder of its own (the second argument)
# and waits until its first start has laid out the user's files: the
# projects folder in the user's documents and, when the motor database lies
# beside the program, a copy of it in the user's data folder with the
# setting "Mdb" pointing to the copy. The program must then still be running,
# and still two seconds later (its splash window closes meanwhile); then it
# is stopped. An early exit or a crash fails.
# Usage: RunProgram.sh <path of korvelta> <home folder>
set -u
EXE="$1"
HOME_DIR="$2"
# The bound after which the wait for the first start is given up: long
# enough for a slow machine that is busy with other work.
WAIT_CAP=60

rm -rf "$HOME_DIR"
mkdir -p "$HOME_DIR"
export HOME="$HOME_DIR"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME

projects="$HOME_DIR/Documents/KORVELTA"
copy="$HOME_DIR/.local/share/KORVELTA/KORVELTA/MOTOR_DB.MDB"
ini="$HOME_DIR/.config/KORVELTA/KORVELTA.ini"
shipped="$(dirname "$EXE")/MOTORDATABASE/MOTOR_DB.MDB"
LOG="$HOME_DIR/program.log"

"$EXE" >"$LOG" 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; echo "--- program output"; cat "$LOG"; exit 1; }
running() { kill -0 "$PID" 2>/dev/null; }
ended_early() { wait "$PID"; fail "korvelta ended early (exit $?)"; }

# What the first start has not laid out yet; nothing when it is done.
missing() {
  if [ ! -d "$projects" ]; then
    echo "the first start made no projects folder $projects"
  elif [ -f "$shipped" ]; then
    if [ ! -f "$copy" ]; then
      echo "the first start did not copy the motor database to $copy"
    elif ! grep -qxF "Mdb=$copy" "$ini" 2>/dev/null; then
      echo "setting Mdb is '$(grep '^Mdb=' "$ini" 2>/dev/null)', expected the copy $copy"
    fi
  fi
}

deadline=$((SECONDS + WAIT_CAP))
while [ -n "$(missing)" ]; do
  running || ended_early
  [ "$SECONDS" -lt "$deadline" ] || fail "$(missing) within ${WAIT_CAP} s"
  sleep 0.2
done
running || ended_early
sleep 2
running || ended_early
echo "korvelta ran until it was stopped"
echo "the user's files were laid out in $HOME_DIR"
