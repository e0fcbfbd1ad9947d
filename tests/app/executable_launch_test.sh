#!/usr/bin/env bash
# The app executable as a user starts it: before its first frame it loads only what the launch
# image needs (none of Qt Network, Qt Svg or libplist), then opens the app module behind it and
# draws the tab root. Usage: executable_launch_test.sh path/to/quellary
set -euo pipefail
app="$1"
heavy=$(ldd "$app" | grep -E 'libQt6Network|libQt6Svg|libplist' || true)
if [ -n "$heavy" ]; then
    echo "the executable loads before its first frame:" >&2
    echo "$heavy" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-launch.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# One launch with this hold until the tab root is drawn; the marks named must all show.
launch() {
    local hold="$1"
    shift
    cat >"$work/launch.ini" <<SETTINGS
[service]
api_host=http://127.0.0.1:9

[launch]
hold_seconds=$hold
SETTINGS
    rm -rf "$work/data"
    mkdir -m 700 "$work/data"
    local status=0
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" QUELLARY_DATA_DIR="$work/data" \
        QUELLARY_STARTUP_TRACE=1 QUELLARY_STARTUP_TRACE_EXIT=root-drawn \
        timeout 60 "$app" --config "$work/launch.ini" 2>"$work/log" || status=$?
    for mark in "$@"; do
        if [ "$status" -ne 0 ] || ! grep -q "^startup-trace $mark " "$work/log"; then
            echo "hold $hold: no $mark (exit status $status):" >&2
            cat "$work/log" >&2
            exit 1
        fi
    done
}

# The module opened behind the drawn launch image, and opened at once when there is no hold.
launch 1 launch-image-drawn hold-ended root-drawn
launch 0 hold-ended root-drawn
