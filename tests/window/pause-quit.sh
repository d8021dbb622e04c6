#!/usr/bin/env bash
# The real window under Xvfb: Escape opens the pause menu, and its Quit ends the game with the
# running game and the best saved. Needs xvfb-run, xdotool and sqlite3 (`make deps`).
# Usage: tests/window/pause-quit.sh [path/to/tessel]
set -euo pipefail
game=${1:-build/tessel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/store.db
sqlite3 "$db" "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);
               INSERT INTO settings VALUES('timeplay', 1);"

# The default 540 x 960 window: the middle tray slot, a point over the board, and Quit.
xvfb-run -a -s "-screen 0 720x1280x24" bash -c '
    set -e
    "$0" --store "$1" --seed 3 --seconds 30 > "$2/log" 2>&1 &
    pid=$!
    win=$(xdotool search --sync --name Tessel | head -1)
    sleep 3.5
    xdotool mousemove --window "$win" 270 811 mousedown 1; sleep 0.2
    xdotool mousemove --window "$win" 270 700; sleep 0.1
    xdotool mousemove --window "$win" 270 560; sleep 0.3
    xdotool mouseup 1; sleep 1
    xdotool key --window "$win" Escape; sleep 1
    xdotool mousemove --window "$win" 270 738 click 1
    started=$SECONDS
    wait "$pid"
    # Quit, not the 30 s limit, ended it.
    [ $((SECONDS - started)) -lt 10 ]
' "$game" "$db" "$work"

get() { sqlite3 "$db" "SELECT value FROM settings WHERE key = '$1'"; }
fail() { echo "FAIL: $1"; exit 1; }
[ "$(get continue)" = 1 ] || fail "the running game was not saved"
[ -n "$(get continuedata)" ] || fail "no saved game text"
[ "$(get best)" -gt 0 ] || fail "the best was not stored"
echo "ok: quit from the pause menu saved the game (best $(get best))"
