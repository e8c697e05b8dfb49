#!/usr/bin/env bash
# online.sh PLAYTEST SERVER SCRIPT [OPTION...]: starts a server of its own on a free loopback port, plays SCRIPT
# against it with playtest's OPTIONs, and stops the server again. Beside NAME.play, each NAME.*.peer is another
# player's script, played at the same time by a playtest of its own, in real time as SCRIPT is then; every one of them
# must pass.
set -uo pipefail
playtest=$1 server=$2 script=$3
shift 3
data=$(mktemp -d)
log=$(mktemp)
pid=
stop() {
    if [[ -n $pid ]]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$data" "$log"
}
trap stop EXIT

# A free port: the server refuses one that is taken, and then it is tried again on another.
port=
for _ in $(seq 20); do
    candidate=$((20000 + RANDOM % 40000))
    "$server" --listen 127.0.0.1 --port "$candidate" --data-dir "$data" 2>>"$log" &
    pid=$!
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            port=$candidate
            break
        fi
        sleep 0.1
    done
    [[ -n $port ]] && break
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
done
[[ -n $port ]] || { cat "$log"; echo "no server could be started"; exit 1; }

peers=("${script%.play}".*.peer)
[[ -e ${peers[0]} ]] || peers=()
realtime=()
((${#peers[@]} > 0)) && realtime=(--realtime)
peerPids=()
for peer in "${peers[@]}"; do
    "$playtest" --server "127.0.0.1:$port" "$@" "${realtime[@]}" "$peer" >"$data/$(basename "$peer").out" 2>&1 &
    peerPids+=($!)
done
"$playtest" --server "127.0.0.1:$port" "$@" "${realtime[@]}" "$script"
status=$?
for i in "${!peerPids[@]}"; do
    wait "${peerPids[$i]}"
    peerStatus=$?
    if ((peerStatus != 0)); then
        echo "the peer ${peers[$i]} failed:"
        tail -n 40 "$data/$(basename "${peers[$i]}").out"
        status=$peerStatus
    fi
done
((status == 0)) || cat "$log"
exit $status
