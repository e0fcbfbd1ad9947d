#!/usr/bin/env bash
# Start-up figures of the app against a bare Qt window built from the project
# (tests/app/bare_window.cpp): time from process start to the first frame, for the app its launch
# image; for the app also the time from the end of the launch hold to the tab root drawn; and peak
# memory once the app's home tab shows (the bare window's once it has drawn). The two run in turn,
# RUNS times each, on Qt's offscreen platform or inside a virtual X server, on a fresh data folder
# (after one launch that shows the welcome pages, so later ones show the tab bar), with
# QUELLARY_STARTUP_TRACE=1 so both print their timestamps. Prints every run, the medians, and the
# app's figures as ratios of the bare window's.
#
#   QUELLARY_BUILD_DIR   build folder holding app/quellary and tests/app/quellary_bare_window
#                        (default: build)
#   RUNS                 launches measured of each (default: 9)
#   PLATFORM             offscreen (default) or xcb (a virtual X server)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
app="$build/app/quellary"
bare="$build/tests/app/quellary_bare_window"
runs="${RUNS:-9}"
for program in "$app" "$bare"; do
    [ -x "$program" ] || {
        echo "startup-benchmark.sh: no $program; build the 'quellary' and 'quellary_bare_window' targets first" >&2
        exit 1
    }
done

case "${PLATFORM:-offscreen}" in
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

# One launch of "$@" until the mark named $1 shows, then half a second more: prints
# "ms_from_start_to_first_frame ms_from_hold_end_to_root peak_kb" (the middle one 0 without a hold).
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
    local peak
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    local drawn held root
    drawn=$(mark launch-image-drawn "$log")
    held=$(mark hold-ended "$log")
    root=$(mark root-drawn "$log")
    echo "$(ms "$drawn - $start / 1000") $(ms "${root:-0} - ${held:-0}") $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

rm -rf "$work/data"
(umask 077 && mkdir -p "$work/data")
launch root-drawn "$app" --config "$work/bench.ini" >/dev/null # the welcome pages; later launches show the tab bar
launch launch-image-drawn "$bare" >/dev/null                   # both programs' files in the page cache
printf '%-6s %14s %14s %16s %14s %14s\n' run "bare frame ms" "app frame ms" "root after hold" "bare peak MB" "app peak MB"
: >"$work/figures"
for run in $(seq 1 "$runs"); do
    read -r bare_first _ bare_peak < <(launch launch-image-drawn "$bare")
    read -r app_first app_root app_peak < <(launch root-drawn "$app" --config "$work/bench.ini")
    printf '%-6s %14s %14s %16s %14.1f %14.1f\n' "$run" "$bare_first" "$app_first" "$app_root" \
        "$(echo "$bare_peak / 1024" | bc -l)" "$(echo "$app_peak / 1024" | bc -l)"
    echo "$bare_first $app_first $app_root $bare_peak $app_peak" >>"$work/figures"
done
column_median() { awk -v c="$1" '{ print $c }' "$work/figures" | median; }
bare_first=$(column_median 1) app_first=$(column_median 2) app_root=$(column_median 3)
bare_peak=$(column_median 4) app_peak=$(column_median 5)
printf '%-6s %14s %14s %16s %14.1f %14.1f\n' median "$bare_first" "$app_first" "$app_root" \
    "$(echo "$bare_peak / 1024" | bc -l)" "$(echo "$app_peak / 1024" | bc -l)"
printf 'app / bare window: first frame %.2fx, peak memory %.2fx\n' \
    "$(echo "$app_first / $bare_first" | bc -l)" "$(echo "$app_peak / $bare_peak" | bc -l)"
echo "(aim: first frame at most 1.25x the bare window's; tab root within 150 ms after the hold)"
