#!/bin/sh
# The game's own process against its budgets, headless at a small and a phone-sized screen:
# `--frames 1` CPU (user + system, all threads) and the peak resident memory of a minute of
# the demo playing, game overs and try again included; then, where Xvfb is installed, the
# peak resident memory of the window playing the same minute at the small size. The worst
# frame of such a minute is BM_MinuteOfPlay's frame_max_ms (restarts) and BM_GameOverFrames'
# in tessel_bench.
# Usage: bench/budgets.sh BUILD/tessel
set -e
game=${1:?usage: bench/budgets.sh path/to/tessel}
report() { # size, what, value, budget, unit
    verdict=within
    if [ "$3" -gt "$4" ]; then verdict=OVER; fi
    echo "$1 $2: $3 $5 (budget $4 $5, $verdict)"
}
for size in 540x960:40:70 1080x2400:70:120; do
    wh=${size%%:*}; rest=${size#*:}; cpuBudget=${rest%%:*}; rssBudget=${rest#*:}
    best=""
    for run in 1 2 3; do
        ms=$(/usr/bin/time -f '%U %S' "$game" --headless --memory-store --frames 1 --size "$wh" 2>&1 >/dev/null |
            tail -1 | awk '{ printf "%d", ($1 + $2) * 1000 }')
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    report "$wh" "--frames 1 CPU (best of 3)" "$best" "$cpuBudget" ms
    kb=$(/usr/bin/time -f '%M' "$game" --headless --memory-store --demo --seconds 60 --size "$wh" 2>&1 >/dev/null | tail -1)
    report "$wh" "peak RSS over a minute with game overs" "$((kb / 1024))" "$rssBudget" MB
done
if command -v Xvfb >/dev/null; then
    display=${BUDGET_DISPLAY:-95}
    Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    sleep 1
    kb=$(DISPLAY=:$display SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M' "$game" --memory-store --demo \
        --seconds 60 --size 540x960 2>&1 >/dev/null | tail -1)
    report 540x960 "window peak RSS over a minute with game overs" "$((kb / 1024))" 110 MB
fi
