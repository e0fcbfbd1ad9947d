#!/usr/bin/env bash
# Runs the app against the local demo service: installs what is missing, builds, starts the demo
# service on loopback, starts the app pointed at it with a fresh data folder (or the one named by
# QUELLARY_DATA_DIR) and stops the service when the app closes.
#
#   QUELLARY_BUILD_DIR   build folder (default: build)
#   QUELLARY_DEMO_PORT   port of the demo service (default: 8080; a free one when it is taken)
#   QUELLARY_DATA_DIR    the app's data folder (default: a fresh one, removed afterwards)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
port="${QUELLARY_DEMO_PORT:-8080}"

"$root/scripts/install-packages.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MESSAGE
run.sh: no display. Start it inside a virtual X server, for example:

    xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run.sh
MESSAGE
    exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" --target help | grep -q '^quellary:'; then
    echo "run.sh: this checkout has no 'quellary' app target yet; only the demo service can be built." >&2
    echo "        Start it alone with: $build/demo-service/quellary-demo-service --port $port" >&2
    cmake --build "$build" --target quellary-demo-service
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target quellary-demo-service quellary

service="$build/demo-service/quellary-demo-service"
app=$(find "$build" -type f -name quellary -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)
if [ -z "$app" ]; then
    echo "run.sh: the 'quellary' target built, but its executable was not found under $build" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-run.XXXXXX")
data="${QUELLARY_DATA_DIR:-$work/data}"
service_pid=""
stop() {
    if [ -n "$service_pid" ] && kill -0 "$service_pid" 2>/dev/null; then
        kill "$service_pid"
        wait "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Starts the service on the port and waits for its start line; sets service_pid and origin.
start_service() {
    local log="$work/service.log"
    : >"$log"
    "$service" --port "$1" >/dev/null 2> >(tee -a "$log" >&2) &
    service_pid=$!
    for _ in $(seq 1 100); do
        origin=$(sed -n 's/^Quellary demo service on \(http:[^ ]*\).*/\1/p' "$log")
        [ -n "$origin" ] && return 0
        kill -0 "$service_pid" 2>/dev/null || break
        sleep 0.1
    done
    service_pid=""
    return 1
}

origin=""
if ! start_service "$port" && ! start_service 0; then
    echo "run.sh: the demo service did not start" >&2
    exit 1
fi
cat >"$work/run.ini" <<SETTINGS
[service]
api_host=$origin
web_host=$origin

[storage]
host=$origin/storage
SETTINGS

echo "run.sh: demo service on $origin; app data in $data" >&2
echo "run.sh: demo user 13800138000, password demo123456; SMS codes appear in this log" >&2
(umask 077 && mkdir -p "$data")
QUELLARY_DATA_DIR="$data" "$app" --config "$work/run.ini" "$@"
