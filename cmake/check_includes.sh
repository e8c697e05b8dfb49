#!/usr/bin/env bash
# check_includes.sh FOLDER LIBRARY...: fails when a file below FOLDER includes from any other of our libraries.
folder=$1
shift
allowed=$(IFS='|' && echo "$*")
if grep -rnE '^#include "' "$folder" | grep -vE "#include \"($allowed)/"; then
    echo "error: $(basename "$folder") may include only from: $*" >&2
    exit 1
fi
