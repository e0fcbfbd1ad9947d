#!/usr/bin/env bash
# Load figures of the demo service on loopback, bounded in time:
#   1. requests per second of the version check at CONNECTIONS concurrent clients;
#   2. the time a health request takes while CONNECTIONS clients log in (as LOGIN_USERS users
#      added to a copy of the fixtures, so that every login checks a password);
#   3. the time a health request takes while IDLE_CONNECTIONS connections sit idle (as many as
#      can be opened in a minute).
# With a second binary (an older build) it measures that one too, in the same run, and prints
# the new figures against it.
#
#   scripts/load-test.sh [SERVICE_BINARY [BASELINE_BINARY]]
#
#   QUELLARY_BUILD_DIR   build folder holding the service (default: build)
#   CONNECTIONS          concurrent clients (default: 1000)
#   IDLE_CONNECTIONS     idle connections of phase 3 (default: 20000, at most what one process may open)
#   LOGIN_USERS          users who log in (default: 1000)
#   PHASE_SECONDS        length of phases 1 and 2 (default: 10)
#   PORT                 loopback port (default: 18090)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
service="${1:-$build/demo-service/quellary-demo-service}"
baseline="${2:-}"
connections="${CONNECTIONS:-1000}"
idle="${IDLE_CONNECTIONS:-20000}"
seconds="${PHASE_SECONDS:-10}"
users="${LOGIN_USERS:-1000}"
threads=4
port="${PORT:-18090}"
origin="http://127.0.0.1:$port"
for tool in wrk curl; do
    command -v "$tool" >/dev/null || { echo "load-test.sh: $tool is missing (scripts/install-packages.sh)" >&2; exit 1; }
done
[ -x "$service" ] || { echo "load-test.sh: no $service; build the 'quellary-demo-service' target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-load.XXXXXX")
pid=""
stop_service() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
}
trap 'stop_service; rm -rf "$work"' EXIT

# The fixtures plus the load-test users, "137" and eight digits, password "load-test".
cp -r "$root/demo-service/data" "$work/data"
/usr/bin/python3 - "$work/data/users.json" "$users" <<'PYTHON'
import hashlib, json, os, sys
path, count = sys.argv[1], int(sys.argv[2])
salt = os.urandom(16)
digest = hashlib.pbkdf2_hmac("sha256", b"load-test", salt, 10000, 32)
with open(path, encoding="utf-8") as file:
    fixtures = json.load(file)
for index in range(count):
    fixtures["users"].append({"userid": 20000 + index, "phone": "137%08d" % index, "name": "load %d" % index,
                              "password_salt": salt.hex(), "password_hash": digest.hex()})
with open(path, "w", encoding="utf-8") as file:
    json.dump(fixtures, file, ensure_ascii=False)
PYTHON

start_service() {
    "$1" --port "$port" --data "$work/data" >"$work/service.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        [ "$(curl -s -o /dev/null -w '%{http_code}' "$origin/health")" != 000 ] && return 0
        sleep 0.1
    done
    echo "load-test.sh: $1 did not start; see its log:" >&2
    cat "$work/service.log" >&2
    exit 1
}

# Health request times in milliseconds, one a line, while the process lives; a pause between them.
health_times_while() {
    while kill -0 "$1" 2>/dev/null; do
        curl -s -o /dev/null --max-time 60 -w '%{time_total}\n' "$origin/health" | awk '{ printf "%.1f\n", $1 * 1000 }'
        sleep 0.2
    done
}

# "median max" of numbers on standard input.
median_max() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f %.1f\n", v[int((NR + 1) / 2)], v[NR] }'
}

requests_per_second() {
    sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p' "$1"
}

# Prints "version_rps health_median health_max logins_rps idle_median idle_max" for one binary.
measure() {
    start_service "$1"
    wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 10s -s "$root/scripts/load/version-check.lua" \
        "$origin" >"$work/version.txt"
    local version_rps
    version_rps=$(requests_per_second "$work/version.txt")

    wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 60s -s "$root/scripts/load/logins.lua" \
        "$origin" -- "$users" "$threads" >"$work/logins.txt" &
    local wrk_pid=$!
    sleep 2
    local health
    health=$(health_times_while "$wrk_pid" | median_max)
    wait "$wrk_pid"
    local logins_rps
    logins_rps=$(requests_per_second "$work/logins.txt")
    stop_service

    start_service "$1"
    local idle_health
    idle_health=$(/usr/bin/python3 - "$port" "$idle" <<'PYTHON'
import resource, socket, subprocess, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
held = []
deadline = time.monotonic() + 60
for _ in range(min(count, hard - 64)):
    if time.monotonic() > deadline:
        break
    try:
        held.append(socket.create_connection(("127.0.0.1", port), timeout=2))
    except OSError:
        break
times = []
for _ in range(5):
    start = time.monotonic()
    result = subprocess.run(["curl", "-s", "-o", "/dev/null", "--max-time", "10", "-w", "%{http_code}",
                             "http://127.0.0.1:%d/health" % port], capture_output=True, text=True)
    times.append((time.monotonic() - start) * 1000 if result.stdout not in ("", "000") else 10000.0)
    time.sleep(0.2)
times.sort()
print("%.1f %.1f %d" % (times[2], times[-1], len(held)))
PYTHON
)
    stop_service
    echo "$version_rps $health $logins_rps $idle_health"
}

report() {
    local name=$1 figures=($2)
    echo "$name"
    echo "  version check, $connections clients:        ${figures[0]} requests/s"
    echo "  health during $connections clients' logins: median ${figures[1]} ms, max ${figures[2]} ms" \
         "(logins answered: ${figures[3]}/s)"
    echo "  health with ${figures[6]} idle connections:  median ${figures[4]} ms, max ${figures[5]} ms"
}

new=$(measure "$service")
report "$service" "$new"
if [ -n "$baseline" ]; then
    old=$(measure "$baseline")
    report "$baseline (baseline)" "$old"
    read -r -a n <<<"$new"
    read -r -a o <<<"$old"
    echo "new against baseline"
    awk -v n="${n[0]}" -v o="${o[0]}" 'BEGIN { printf "  version check requests/s:       %.2f x\n", n / o }'
    awk -v n="${n[1]}" -v o="${o[1]}" 'BEGIN { printf "  health median during logins:    %.3f x (%.0f times faster)\n", n / o, o / n }'
    awk -v n="${n[4]}" -v o="${o[4]}" 'BEGIN { printf "  health median with idle conns:  %.3f x\n", n / o }'
fi
