#!/bin/sh
# The game's own process against its budgets, headless at a small and a phone-sized screen:
# `--frames 1` CPU (user + system, all threads) and the peak resident memory of a minute of the
# demo playing, game overs and try again included. The worst frame of such a minute is
# BM_MinuteOfPlay's frame_max_ms (restarts) and BM_GameOverFrames' in tessel_bench.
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
