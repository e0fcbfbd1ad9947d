#!/usr/bin/env bash
# Start-up figures of the app: time from process start to the launch image's first frame, time
# from the end of the launch hold to the tab root drawn, and peak memory once the home tab shows.
# Runs the built `quellary` twice on a fresh data folder (the second launch shows the tab bar)
# inside a virtual X server, with QUELLARY_STARTUP_TRACE=1 so the app prints its timestamps.
#
#   QUELLARY_BUILD_DIR   build folder holding app/quellary (default: build)
#   RUNS                 launches measured (default: 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
app="$build/app/quellary"
runs="${RUNS:-5}"
[ -x "$app" ] || { echo "startup-benchmark.sh: no $app; build the 'quellary' target first" >&2; exit 1; }

if [ -z "${STARTUP_BENCHMARK_INNER:-}" ]; then
    exec env STARTUP_BENCHMARK_INNER=1 xvfb-run -a -s "-screen 0 640x800x24" "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/bench.ini" <<SETTINGS
[service]
api_host=http://127.0.0.1:9
SETTINGS

now_ms() { date +%s%3N; }
mark() { sed -n "s/^startup-trace $1 \([0-9]*\)$/\1/p" "$2" | head -n 1; }

# One launch: prints "first_frame_ms root_after_hold_ms peak_kb".
launch() {
    local data="$work/data" log="$work/app.log"
    : >"$log"
    local start
    start=$(now_ms)
    QUELLARY_STARTUP_TRACE=1 QUELLARY_DATA_DIR="$data" "$app" --config "$work/bench.ini" 2>"$log" &
    local pid=$!
    for _ in $(seq 1 200); do
        grep -q '^startup-trace root-drawn' "$log" && break
        sleep 0.05
    done
    sleep 0.5
    local peak
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    local drawn held root
    drawn=$(mark launch-image-drawn "$log")
    held=$(mark hold-ended "$log")
    root=$(mark root-drawn "$log")
    echo "$((drawn - start)) $((root - held)) $peak"
}

rm -rf "$work/data"
(umask 077 && mkdir -p "$work/data")
launch >/dev/null # the first launch shows the welcome pages; later ones the tab bar
printf '%-4s %22s %26s %18s\n' run "first frame (ms)" "tab root after hold (ms)" "peak memory (MB)"
total_first=0 total_root=0 max_peak=0
for run in $(seq 1 "$runs"); do
    read -r first root peak < <(launch)
    printf '%-4s %22s %26s %18.1f\n' "$run" "$first" "$root" "$(echo "$peak / 1024" | bc -l)"
    total_first=$((total_first + first))
    total_root=$((total_root + root))
    [ "$peak" -gt "$max_peak" ] && max_peak=$peak
done
printf '%-4s %22s %26s %18.1f\n' mean "$((total_first / runs))" "$((total_root / runs))" \
    "$(echo "$max_peak / 1024" | bc -l)"
echo "(aim: first frame within 150 ms, tab root within 150 ms after the hold, under 80 MB; last row: mean times, highest peak)"
