#!/bin/bash
# Usage: scripts/format.sh [--fix]
# Fails when a tracked C++ source differs from what clang-format makes of it; --fix rewrites those files.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

command -v clang-format > /dev/null || install_packages packages.txt
mode=(--dry-run --Werror)
[[ ${1:-} == --fix ]] && mode=(-i)

git ls-files -z '*.cpp' '*.h' | xargs -0 -n 100 -P 3 clang-format --style=file "${mode[@]}" ||
  fail "these sources need clang-format (scripts/format.sh --fix)"
