#!/usr/bin/env bash
# leaderboard_fuzz.sh [SECONDS]: builds the leaderboards' request-decoding fuzzer with clang's libFuzzer and runs it
# for that long (default 60), under the address and undefined-behaviour sanitizers. Finds land in build/fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
out=$root/build/fuzz
mkdir -p "$out/leaderboard-corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I "$root/src" \
    "$root/tools/fuzz/leaderboard_requests_fuzz.cpp" "$root/src/server/leaderboard/requests.cpp" -lcrypto \
    -o "$out/leaderboard_requests_fuzz"

key=fbec7dddb898e35dfc28c2ed3a94829bacc06a436715f68505e09a585c42909c
token=$(printf '%064d' 7)
seed() { printf '%s\n%s\n%s' "$key" "$token" "$2" > "$out/leaderboard-corpus/$1"; }
seed upload '{"name": "Ayşe \"Hız\"", "score": 1200}'
seed float '{"name": "a", "score": 7.0}'
seed count '25'
seed unicode '{"name": "\ud83c\udfc1 \u0130\u011f", "score": 2147483647}'

cd "$out"
./leaderboard_requests_fuzz -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 leaderboard-corpus
