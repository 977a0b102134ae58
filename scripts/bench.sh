#!/bin/bash
# Usage: scripts/bench.sh [label]
# Runs the benchmarks of one library, or of all. Each prints its figures beside its peer's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

build release "benchmarks${1:+_$1}"
for benchmark in build/release/tests/bench_"${1:-}"*; do
  [[ -f $benchmark && -x $benchmark ]] || continue
  echo "== ${benchmark##*/}"
  "$benchmark" || fail "${benchmark##*/} failed"
done
