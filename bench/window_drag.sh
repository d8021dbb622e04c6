#!/bin/sh
# What a drag costs the windowed game under a virtual X server, and whether it shows every
# frame of it. The game leaves out frames that would show what is already on the screen and
# sleeps out the rest of an idle frame; a piece under a moving finger must never be left out.
# A tray piece is pressed, dragged up and down over the board in small steps (one every 16 ms,
# about 20 s) and dropped; the CPU the game takes over the drag is read from /proc, and the
# game's --frame-stats lines tell how many frames ran and were shown with the finger down and
# how it draws. Two runs: the renderer the game picks itself, and SDL's OpenGL renderer.
# Usage: bench/window_drag.sh [BINARY]   (needs Xvfb, xdotool, sqlite3 and python3; `make deps`)
# DRAG_STEPS and DRAG_PAUSE (seconds between moves) change the drag; DRAG_SHOT=FILE keeps a
# screenshot of the last frame of each run (FILE-auto.png, FILE-opengl.png).
set -e
BIN=${1:-build/tessel}
SIZE=540x960
SEED=5
STEPS=${DRAG_STEPS:-1200}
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

# One run of the window, dragging the piece: LABEL, then the environment and options it runs with.
drag() {
    label=$1
    shift
    rm -f "$DIR/window.db"
    seed_store "$DIR/window.db"
    env "$@" --store "$DIR/window.db" --seed $SEED --size $SIZE --seconds $RUN_SECONDS \
        --frame-stats ${DRAG_SHOT:+--screenshot "$DRAG_SHOT-$label.png"} >/dev/null 2>"$DIR/err" &
    GAME=$!
    WIN=$(timeout 30 xdotool search --sync --name '^Tessel$' | head -n 1)
    if [ -z "$WIN" ]; then
        cat "$DIR/err" >&2
        echo "window drag: the game's window did not open" >&2
        exit 1
    fi
    sleep 7 # loading, the title's wait and the deal

    # One xdotool run: press, STEPS moves up and down over the board, PAUSE apart, release.
    set -- mousemove --window "$WIN" $X $Y sleep 0.3 mousedown 1 sleep 0.2
    i=1
    while [ $i -le $STEPS ]; do
        phase=$((i % 400))
        [ $phase -lt 200 ] && up=$((phase * 2)) || up=$(((400 - phase) * 2))
        set -- "$@" mousemove --window "$WIN" $((X + i % 40 / 4)) $((Y - up)) sleep $PAUSE
        i=$((i + 1))
    done
    # The game's CPU (all its threads) and the wall clock, from just before to just after.
    ticks0=$(awk '{print $14 + $15}' /proc/$GAME/stat)
    t0=$(date +%s%N)
    xdotool "$@" mouseup 1
    t1=$(date +%s%N)
    ticks1=$(awk '{print $14 + $15}' /proc/$GAME/stat)
    wait $GAME
    GAME=
    grep -q '^frames:' "$DIR/err" || { cat "$DIR/err" >&2; echo "window drag: no frame stats" >&2; exit 1; }
    awk -v label="$label" -v hz="$(getconf CLK_TCK)" -v ticks=$((ticks1 - ticks0)) \
        -v wall=$((t1 - t0)) -v steps=$STEPS '
    /^renderer:/ { sub(/^renderer: /, ""); renderer = $0 }
    /^frames:/ {
        gsub(/[,;:]/, " ")
        # frames N run M shown U unchanged held H run HS shown moving MV run MS shown
        n = $2; m = $4; h = $9; hs = $11; mv = $14; ms = $16
    }
    END {
        s = wall / 1e9
        printf "window drag, %s (%s):\n", label, renderer
        printf "  %.1f %% of a core over the drag (%.2f s CPU in %.1f s, %d moves, %.0f a second)\n", ticks / hz / s * 100, ticks / hz, s, steps, steps / s
        printf "  %d frames moved the finger, %d shown (%.1f %%); %d held, %d shown; whole run %d frames, %d shown\n", mv, ms, mv ? ms / mv * 100 : 0, h, hs, n, m
    }' "$DIR/err"
}

RUN_SECONDS=$(awk -v s=$STEPS -v p=$PAUSE 'BEGIN { printf "%d", 15 + s * (p + 0.01) * 1.5 }')
drag auto "$BIN"
drag opengl SDL_RENDER_DRIVER=opengl "$BIN" --renderer gpu
