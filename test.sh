#!/bin/bash
# Usage: ./test.sh [--preset release|debug|asan|tsan] [label...]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh

preset=release
labels=()
while (($#)); do
  case $1 in
    --preset) preset=${2:?--preset needs a name}; shift ;;
    -*) fail "usage: ./test.sh [--preset release|debug|asan|tsan] [label...]" ;;
    *) labels+=("$1") ;;
  esac
  shift
done

only=$(join_by ';' "${labels[@]}")
build "$preset"
ctest --preset "$preset" --parallel "$((($(nproc) + 1) / 2))" ${only:+-L "^(${only//;/|})\$"} || fail "tests failed"
