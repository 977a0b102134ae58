#!/bin/bash
# Usage: scripts/fuzz.sh [SECONDS [target...]]
# Runs each fuzz target, or those named, for some time (default: 180 s). What it learns, and any input that
# crashes it, goes to build/fuzz/found/<target>/; keep such an input beside the target's seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

seconds=${1:-180}
targets=("${@:2}")
seed_folders=$(find . -path ./build -prune -o -type d -path '*/fuzz/*' -print)
((${#targets[@]})) || mapfile -t targets < <(basename -a $seed_folders)

install_packages packages-fuzz.txt
build fuzz "${targets[@]/#/fuzz_}"

export LSAN_OPTIONS=suppressions=$PWD/cmake/sanitizers/leak.supp:print_suppressions=0
failed=()
for target in "${targets[@]}"; do
  found=build/fuzz/found/$target
  mkdir -p "$found/corpus"
  seeds=$(grep "/$target\$" <<< "$seed_folders")
  "build/fuzz/tests/fuzz_$target" -max_total_time="$seconds" -len_control=0 -timeout=20 -close_fd_mask=1 \
    -artifact_prefix="$found/" "$found/corpus" "$seeds" &> "$found/log" || {
    failed+=("$found/log")
    # A run whose folder is thrown away afterwards, as in CI, keeps only what it printed.
    tail -n 40 "$found/log" >&2
  }
  echo "$target: $(grep -E '^(#[0-9]+.DONE|SUMMARY)' "$found/log")"
done
((${#failed[@]} == 0)) || fail "fuzzing found something; see ${failed[*]}"
