#!/bin/sh
# Whether the windowed game shows every frame of a drag, under a virtual X server. The game
# leaves out frames that would show what is already on the screen and sleeps out the rest of
# an idle frame; a piece under a moving finger must never be left out. A tray piece is pressed,
# dragged up across the board in small steps (one every 16 ms, about 3 s) and dropped; the
# game's --frame-stats line tells how many frames ran and were shown with the finger down.
# Usage: bench/window_drag.sh [BINARY]   (needs Xvfb, xdotool, sqlite3 and python3; `make deps`)
# DRAG_STEPS and DRAG_PAUSE (seconds between moves) change the drag; DRAG_SHOT=FILE keeps a
# screenshot of the last frame, to see where the piece went.
set -e
BIN=${1:-build/tessel}
SIZE=540x960
SEED=5
STEPS=${DRAG_STEPS:-180}
PAUSE=${DRAG_PAUSE:-0.016}
DIR=$(mktemp -d)
DISPLAY_NO=${DRAG_DISPLAY:-96}
Xvfb :$DISPLAY_NO -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
GAME=
# The server is waited for on the way out too: the next run may want the same display.
trap '[ -n "$GAME" ] && kill $GAME 2>/dev/null; kill $XVFB 2>/dev/null; wait $XVFB 2>/dev/null; rm -rf "$DIR"' EXIT
export DISPLAY=:$DISPLAY_NO SDL_AUDIODRIVER=dummy
tries=0
until xdotool getmouselocation >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 50 ]; then
        echo "window drag: Xvfb did not start on :$DISPLAY_NO (set DRAG_DISPLAY to a free one)" >&2
        exit 1
    fi
    sleep 0.2
done

# A store past the tutorial, so the window opens on a normal game.
seed_store() {
    sqlite3 "$1" "create table settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);
                  insert into settings values('timeplay', 1);"
}
seed_store "$DIR/window.db"
seed_store "$DIR/headless.db"

# Where the middle tray piece sits at this size, from a headless game dealt the same way.
printf 'step 360\nstate\nquit\n' |
    "$BIN" --automation --store "$DIR/headless.db" --seed $SEED --size $SIZE 2>/dev/null |
    sed -n 2p >"$DIR/state.json"
set -- $(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
assert s["scene"] == "MainScene" and s["tray"][1]["state"] == "Show", "no piece in the tray"
print(round(s["tray"][1]["screen"][0]), round(s["tray"][1]["screen"][1]))' "$DIR/state.json")
X=$1 Y=$2

"$BIN" --store "$DIR/window.db" --seed $SEED --size $SIZE --seconds 16 --frame-stats \
    ${DRAG_SHOT:+--screenshot "$DRAG_SHOT"} >/dev/null 2>"$DIR/err" &
GAME=$!
WIN=$(timeout 30 xdotool search --sync --name '^Tessel$' | head -n 1)
if [ -z "$WIN" ]; then
    cat "$DIR/err" >&2
    echo "window drag: the game's window did not open" >&2
    exit 1
fi
sleep 7  # loading, the title's wait and the deal

# One xdotool run: press, STEPS moves up and a little right, PAUSE apart, release.
set -- mousemove --window "$WIN" $X $Y sleep 0.3 mousedown 1 sleep 0.2
i=1
while [ $i -le $STEPS ]; do
    set -- "$@" mousemove --window "$WIN" $((X + i / 4)) $((Y - i * 2)) sleep $PAUSE
    i=$((i + 1))
done
xdotool "$@" mouseup 1
wait $GAME
GAME=

line=$(grep '^frames:' "$DIR/err") || { cat "$DIR/err" >&2; echo "window drag: no frame stats" >&2; exit 1; }
echo "$line" | awk '{
    gsub(/[,;:]/, " ")
    # frames N run M shown U unchanged held H run HS shown moving MV run MS shown
    n = $2; m = $4; h = $9; hs = $11; mv = $14; ms = $16
    printf "window drag: %d frames run with the piece held, %d shown (%.1f %%); %d moved the finger, %d shown (%.1f %%)\n", h, hs, h ? hs / h * 100 : 0, mv, ms, mv ? ms / mv * 100 : 0
    printf "whole run: %d frames run, %d shown (%.1f %%)\n", n, m, n ? m / n * 100 : 0
}'
