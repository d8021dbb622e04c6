#!/bin/sh
# CPU the windowed game takes while it sits idle on the board, under a virtual X server:
# the CPU of a 35 s run less that of a 5 s run (start-up, loading, the deal), over 30 s.
# Usage: bench/window_idle.sh [BINARY]   (needs Xvfb)
set -e
BIN=${1:-build/tessel}
DIR=$(mktemp -d)
DISPLAY_NO=${IDLE_DISPLAY:-97}
Xvfb :$DISPLAY_NO -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$DIR"' EXIT
sleep 1
export DISPLAY=:$DISPLAY_NO SDL_AUDIODRIVER=dummy
# The first start runs the tutorial; the runs measured play a normal game.
"$BIN" --headless --store "$DIR/s.db" --seconds 2 >/dev/null 2>&1
cpu() {
    /usr/bin/time -f "%U %S" -o "$DIR/t" "$BIN" --store "$DIR/s.db" --seed 5 --seconds "$1" >/dev/null 2>&1
    awk '{print $1 + $2}' "$DIR/t"
}
short=$(cpu 5)
long=$(cpu 35)
awk -v s="$short" -v l="$long" 'BEGIN { printf "window idle: %.1f %% of a core (CPU %.2f s over 35 s, %.2f s over the first 5 s)\n", (l - s) / 30 * 100, l, s }'
