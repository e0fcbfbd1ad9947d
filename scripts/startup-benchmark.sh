#!/usr/bin/env bash
# Start-up figures of the app against a bare Qt window built from the project
# (tests/app/bare_window.cpp): time from process start to the first frame, for the app its launch
# image; for the app also the time from the end of the launch hold to the tab root drawn; and peak
# memory once the app's home tab shows (the bare window's once it has drawn). The two run in pairs, RUNS pairs, on Qt's
# offscreen platform or inside a virtual X server, on a fresh data folder (after one launch that
# shows the welcome pages, so later ones show the tab bar), with QUELLARY_STARTUP_TRACE=1 so both
# print their timestamps. Each pair gives the app's figures as ratios of the bare window's; the
# script prints every pair and the medians (and upper quartiles) of those ratios. With valgrind at
# hand it also counts the instructions up to the first frame, CALLGRIND_RUNS pairs under callgrind.
#
#   QUELLARY_BUILD_DIR   build folder holding app/quellary and tests/app/quellary_bare_window
#                        (default: build)
#   RUNS                 pairs of launches measured (default: 9)
#   CALLGRIND_RUNS       pairs counted under callgrind (default: 1; 0 leaves them out)
#   PLATFORM             offscreen (default) or xcb (a virtual X server)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
app="$build/app/quellary"
bare="$build/tests/app/quellary_bare_window"
runs="${RUNS:-9}"
callgrind_runs="${CALLGRIND_RUNS:-1}"
for program in "$app" "$bare"; do
    [ -x "$program" ] || {
        echo "startup-benchmark.sh: no $program; build the 'quellary' and 'quellary_bare_window' targets first" >&2
        exit 1
    }
done

platform="${PLATFORM:-offscreen}"
case "$platform" in
offscreen) export QT_QPA_PLATFORM=offscreen ;;
xcb)
    if [ -z "${STARTUP_BENCHMARK_INNER:-}" ]; then
        exec env STARTUP_BENCHMARK_INNER=1 xvfb-run -a -s "-screen 0 640x800x24" "$0" "$@"
    fi
    ;;
*)
    echo "startup-benchmark.sh: PLATFORM is offscreen or xcb" >&2
    exit 1
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/bench.ini" <<SETTINGS
[service]
api_host=http://127.0.0.1:9
SETTINGS

mark() { sed -n "s/^startup-trace $1 \([0-9.]*\)$/\1/p" "$2" | head -n 1; }
ms() { printf '%.1f' "$(echo "$1" | bc -l)"; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

# One launch of "$@" until the mark named $1 shows, then half a second more: prints
# "ms_from_start_to_first_frame ms_from_hold_end_to_root peak_kb" (the second 0 without a hold).
launch() {
    local until="$1" log="$work/program.log"
    shift
    : >"$log"
    local start=${EPOCHREALTIME/[.,]/} # microseconds, without starting a process to read the clock
    QUELLARY_STARTUP_TRACE=1 QUELLARY_DATA_DIR="$work/data" "$@" 2>"$log" &
    local pid=$!
    for _ in $(seq 1 200); do
        grep -q "^startup-trace $until" "$log" && break
        sleep 0.05
    done
    sleep 0.5
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null || true
        echo "startup-benchmark.sh: $1 ended before it was measured; its log:" >&2
        tail -n 20 "$log" >&2
        return 1
    fi
    local peak
    peak=$(peak_kb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    local drawn held root
    drawn=$(mark launch-image-drawn "$log")
    held=$(mark hold-ended "$log")
    root=$(mark root-drawn "$log")
    echo "$(ms "$drawn - $start / 1000") $(ms "${root:-0} - ${held:-0}") $peak"
}

# Instructions from the start of "$@" to its first frame under callgrind: the program ends itself
# once it has marked its first frame (QUELLARY_STARTUP_TRACE_EXIT).
instructions() {
    local out="$work/callgrind.out"
    rm -f "$out"
    QUELLARY_STARTUP_TRACE=1 QUELLARY_STARTUP_TRACE_EXIT=launch-image-drawn QUELLARY_DATA_DIR="$work/data" \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
    sed -n 's/^totals: \([0-9]*\).*/\1/p' "$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
upper_quartile() { sort -g | awk '{ v[NR] = $1 } END { i = int((3 * NR + 3) / 4); if (i > NR) i = NR; print v[i] }'; }
column() { awk -v c="$1" '{ print $c }' "$2"; }
ratio() { echo "$1 / $2" | bc -l; }

rm -rf "$work/data"
(umask 077 && mkdir -p "$work/data")
launch root-drawn "$app" --config "$work/bench.ini" >/dev/null # the welcome pages; later launches show the tab bar
launch launch-image-drawn "$bare" >/dev/null                   # both programs' files in the page cache
printf '%-6s %9s %9s %7s %12s %9s %9s %7s\n' pair "bare ms" "app ms" ratio "root ms" "bare MB" "app MB" ratio
: >"$work/pairs"
for run in $(seq 1 "$runs"); do
    launch launch-image-drawn "$bare" >"$work/bare" && launch root-drawn "$app" --config "$work/bench.ini" >"$work/app" ||
        continue
    read -r bare_first _ bare_peak <"$work/bare"
    read -r app_first app_root app_peak <"$work/app"
    time_ratio=$(ratio "$app_first" "$bare_first")
    peak_ratio=$(ratio "$app_peak" "$bare_peak")
    printf '%-6s %9s %9s %6.2fx %12s %9.1f %9.1f %6.2fx\n' "$run" "$bare_first" "$app_first" "$time_ratio" \
        "$app_root" "$(echo "$bare_peak / 1024" | bc -l)" "$(echo "$app_peak / 1024" | bc -l)" "$peak_ratio"
    echo "$time_ratio $peak_ratio $app_root" >>"$work/pairs"
done
printf 'app / bare window, median of %s pairs: first frame %.2fx (upper quartile %.2fx), peak memory %.2fx' \
    "$(wc -l <"$work/pairs")" "$(column 1 "$work/pairs" | median)" "$(column 1 "$work/pairs" | upper_quartile)" \
    "$(column 2 "$work/pairs" | median)"
printf '; tab root %s ms after the hold\n' "$(column 3 "$work/pairs" | median)"

if [ "$callgrind_runs" -gt 0 ] && command -v valgrind >/dev/null; then
    : >"$work/instructions"
    for run in $(seq 1 "$callgrind_runs"); do
        bare_count=$(instructions "$bare")
        app_count=$(instructions "$app" --config "$work/bench.ini")
        printf 'instructions to the first frame, pair %s: bare %s, app %s, %.2fx\n' "$run" "$bare_count" \
            "$app_count" "$(ratio "$app_count" "$bare_count")"
        ratio "$app_count" "$bare_count" >>"$work/instructions"
    done
    printf 'app / bare window, median of %s pairs: instructions to the first frame %.2fx\n' "$callgrind_runs" \
        "$(median <"$work/instructions")"
fi
echo "(aim: first frame at most 1.15x the bare window's in time, 1.10x in instructions; tab root within 150 ms after the hold)"
