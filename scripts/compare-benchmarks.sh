#!/usr/bin/env bash
# Benchmarks of this build against a baseline build, in one run: the binaries take turns, ROUNDS
# rounds, and each benchmark prints the median of its rounds and the median of the per-round ratios
# (this build's time over the baseline's), so that the machine's drift touches both sides alike.
#
#   compare-benchmarks.sh BASE_BUILD    a build folder of the baseline (e.g. other-checkout/build)
#   QUELLARY_BUILD_DIR                  this tree's build folder (default: build)
#   ROUNDS                              rounds (default: 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=$(cd "${1:?usage: compare-benchmarks.sh BASE_BUILD}" && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
rounds="${ROUNDS:-15}"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# binary (relative to a build folder), benchmark filter
benchmarks=(
    "tests/goods/long_texts_benchmark|^BM_OpenHomeWithLongTexts/"
    "tests/ui/core/ui_layout_benchmark|^ConstantChangeThenLayoutPass$"
)

time_of() {
    "$1" --benchmark_filter="$2" --benchmark_format=json 2>/dev/null |
        /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["real_time"])'
}

for entry in "${benchmarks[@]}"; do
    binary="${entry%%|*}"
    filter="${entry#*|}"
    : >"$work/old"
    : >"$work/new"
    for _ in $(seq "$rounds"); do
        time_of "$base/$binary" "$filter" >>"$work/old"
        time_of "$build/$binary" "$filter" >>"$work/new"
    done
    /usr/bin/python3 - "$filter" "$work/old" "$work/new" <<'PY'
import statistics, sys
name, old, new = sys.argv[1].strip("^$/"), *[[float(x) for x in open(p)] for p in sys.argv[2:]]
ratios = [n / o for o, n in zip(old, new)]
print(f"{name}: baseline {statistics.median(old):.3f}, this {statistics.median(new):.3f}, "
      f"ratio of medians {statistics.median(new) / statistics.median(old):.3f}, "
      f"median of round ratios {statistics.median(ratios):.3f} ({len(ratios)} rounds)")
PY
done
