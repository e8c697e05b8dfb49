#!/usr/bin/env bash
# window.sh GAME: opens the proving ground in a real window on a virtual display, drives a little with real key
# events, and fails on a crash, an early exit or an error line.
set -uo pipefail
game=$1
log=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$log" "$data"' EXIT

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    "$1" --scene proving-ground --size 1280x720 --data-dir "$2" 2>"$3" &
    game=$!
    sleep 3
    if command -v xdotool >/dev/null; then
        window=$(xdotool search --sync --limit 1 --name Slipline 2>/dev/null)
        [[ -n $window ]] && xdotool windowactivate "$window" 2>/dev/null
        xdotool keydown w; sleep 1; xdotool keyup w
    fi
    sleep 1
    kill -0 "$game" || exit 3
    kill "$game"
    wait "$game"
' _ "$game" "$data" "$log"
status=$?
cat "$log"
[[ $status -eq 0 || $status -eq 143 ]] || { echo "the game exited with $status"; exit 1; }
! grep -qE '^[0-9:.]+ (error|critical): ' "$log" || { echo "the game logged an error"; exit 1; }
