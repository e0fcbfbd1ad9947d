#!/usr/bin/env bash
# Starts a program on a virtual X server with its own session bus and AT-SPI registry, and lists the
# accessible tree of its first screen as a screen reader sees it.
#
#   scripts/accessibility-tree.sh [PROGRAM [ARGS...]]
#
#   PROGRAM              default: the app's binary in the build folder
#   QUELLARY_BUILD_DIR   build folder (default: build)
#   QUELLARY_A11Y_WAIT   seconds to wait for the program's window (default: 30)
#   QUELLARY_A11Y_ACT    steps to take over the bus first, separated by "|": NAME presses the object
#                        so named, NAME:ACTION runs its action (e.g. "整点开抢：每天准时上新，好货限时抢:下一页"),
#                        @KEY presses a key where the keyboard focus is (e.g. "@Tab|@Right")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"

if [ $# -eq 0 ]; then
    app=$(find "$build" -type f -name quellary -perm -u+x -not -path '*/CMakeFiles/*' 2>/dev/null | head -n 1)
    if [ -z "$app" ]; then
        echo "accessibility-tree.sh: no 'quellary' binary under $build; build it or name a program" >&2
        exit 1
    fi
    set -- "$app"
fi

for tool in xvfb-run dbus-run-session /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "accessibility-tree.sh: $tool is missing; run scripts/install-packages.sh" >&2
        exit 1
    fi
done

# Inside the virtual display and the private session bus (this script again, with QUELLARY_A11Y_INSIDE
# naming the file for the tree): start the program, list its tree, stop it. The session bus starts the
# accessibility bus and its registry (at-spi2-core) when first asked.
if [ -n "${QUELLARY_A11Y_INSIDE:-}" ]; then
    data=$(mktemp -d "${TMPDIR:-/tmp}/quellary-a11y.XXXXXX")
    mkdir -m 0700 "$data/runtime"
    export XDG_RUNTIME_DIR="$data/runtime"
    QUELLARY_DATA_DIR="${QUELLARY_DATA_DIR:-$data}" QT_QPA_PLATFORM=xcb "$@" &
    pid=$!
    status=0
    steps=()
    IFS='|' read -r -a acts <<<"${QUELLARY_A11Y_ACT:-}"
    for act in "${acts[@]}"; do
        steps+=(--act "$act")
    done
    /usr/bin/python3 "$root/scripts/accessibility_tree.py" --pid "$pid" \
        --timeout "${QUELLARY_A11Y_WAIT:-30}" "${steps[@]}" >"$QUELLARY_A11Y_INSIDE" || status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$data"
    exit "$status"
fi

# The tree goes through a file: the bus daemons write their own lines to standard output.
tree=$(mktemp "${TMPDIR:-/tmp}/quellary-a11y-tree.XXXXXX")
trap 'rm -f "$tree"' EXIT
status=0
QUELLARY_A11Y_INSIDE="$tree" xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$root/scripts/accessibility-tree.sh" "$@" >&2 || status=$?
cat "$tree"
exit "$status"
