# Shared by ./run and ./test, which source it from the project's root.

# Installs those of packages.txt that the machine lacks.
install_packages() {
    local missing=() package
    while read -r package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done < <(grep -vE '^\s*(#|$)' packages.txt)
    ((${#missing[@]})) || return 0

    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET]
build() {
    [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING >/dev/null
    cmake --build "build/$1" --target "${2:-all}"
}

# The rooms server's default port, as the protocol has it (src/protocol/limits.h).
SERVER_PORT=7717

# udp_listening PORT: whether something on this machine listens on that UDP port.
udp_listening() {
    local hex
    hex=$(printf ':%04X' "$1")
    awk -v port="$hex" 'FNR > 1 && substr($2, length($2) - 4) == port { found = 1 } END { exit !found }' \
        /proc/net/udp /proc/net/udp6 2>/dev/null
}

# start_local_server ROOT: unless a server already listens on the default port, starts slipline-server there in the
# background, logging to build/server/. Sets local_server_pid, empty when it started none.
start_local_server() {
    local_server_pid=
    if udp_listening "$SERVER_PORT"; then
        echo "Using the server that already listens on port $SERVER_PORT"
        return
    fi
    mkdir -p "$1/build/server"
    "$1/build/release/bin/slipline-server" --port "$SERVER_PORT" --data-dir "$1/build/server/data" \
        >"$1/build/server/slipline-server.log" 2>&1 &
    local_server_pid=$!
    echo "Started a local server on port $SERVER_PORT (log: build/server/slipline-server.log)"
}

# stop_local_server: stops the server that start_local_server started, if any.
stop_local_server() {
    [[ -n ${local_server_pid:-} ]] || return 0
    kill -TERM "$local_server_pid" 2>/dev/null || true
    wait "$local_server_pid" 2>/dev/null || true
    local_server_pid=
}
