#!/usr/bin/env bash
# Builds the decoders' fuzz targets with clang and runs each for SECONDS (default 60) under the sanitizers.
#   tools/fuzz/rooms_fuzz.sh [SECONDS]
# Corpora are kept in build/fuzz/rooms/corpus/, so that a later run starts where this one stopped.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

cmake -S tools/fuzz -B build/fuzz/rooms -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug --log-level=WARNING >/dev/null
cmake --build build/fuzz/rooms

for side in to_server to_client; do
    mkdir -p "build/fuzz/rooms/corpus/$side"
    echo "Fuzzing the decoder of messages $side for $seconds s"
    "build/fuzz/rooms/fuzz_decode_$side" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        "build/fuzz/rooms/corpus/$side" 2>&1 | tail -n 12
done
