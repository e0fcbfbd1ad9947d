#!/usr/bin/env bash
# Instructions of the bounding pass (BoundedPage::from) over a plain and a styled 100 KB goods
# description, and of building and laying out the document of ordinary pages and of pages written to
# make the builder work, in a baseline tree and in this one, counted under callgrind in one run. The
# benchmark (tests/ui/page/page_bounding_benchmark.cpp) is built the same way against each tree's
# headers and its quellary_ui library, so that the two differ only in the page's code; it prints each
# page's counts and their ratio, this tree's over the baseline's.
#
#   page-bounding-benchmark.sh BASE_TREE    a checkout whose build/ folder holds quellary_ui
#   QUELLARY_BUILD_DIR                      this tree's build folder (default: build)
#   PAGES                                   the pages to count (default: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base="${1:?usage: page-bounding-benchmark.sh BASE_TREE (a checkout built in its build/ folder)}"
base=$(cd "$base" && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
pages="${PAGES:-plain styled list siblings description icons items numbered nested selectors sibling-rules dropped pictures}"
command -v valgrind >/dev/null || {
    echo "page-bounding-benchmark.sh: valgrind is needed" >&2
    exit 1
}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-bounding.XXXXXX")
trap 'rm -rf "$work"' EXIT
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Gui)"

# Builds the benchmark against the tree $1 whose quellary_ui library is $2, as $3.
build_against() {
    local library="$2/platform/ui/libquellary_ui.a"
    [ -f "$library" ] || {
        echo "page-bounding-benchmark.sh: no $library; build quellary_ui there first" >&2
        exit 1
    }
    g++ -std=c++20 -O2 -g -DNDEBUG -fPIC -I"$1" "$root/tests/ui/page/page_bounding_benchmark.cpp" \
        "$library" "${qt[@]}" -o "$3"
}

# Instructions of one run of the benchmark $1 over the page $2: the bounding pass for the two 100 KB
# descriptions, the building and laying out of its document for the others.
instructions() {
    local out="$work/callgrind.$RANDOM" counted='*buildAndLayOut*'
    case "$2" in plain | styled) counted='ui::BoundedPage::from(QString const&)' ;; esac
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$counted" "$1" "$2" >/dev/null 2>&1
    sed -n 's/^summary: \([0-9]*\)$/\1/p' "$out"
}

build_against "$base" "$base/build" "$work/base"
build_against "$root" "$build" "$work/this"
printf '%-14s %14s %14s %8s\n' page baseline this ratio
for page in $pages; do
    old=$(instructions "$work/base" "$page")
    new=$(instructions "$work/this" "$page")
    printf '%-14s %14s %14s %8.2f\n' "$page" "$old" "$new" "$(echo "$new / $old" | bc -l)"
done
