#!/bin/bash
# Builds Sarvane and runs it against the local servers.
# Usage: ./run.sh [call|tour] [--headless] [--screenshot FILE] [--language en|zh]
set -euo pipefail
root=$(dirname "$0")

(
  cd "$root"
  source scripts/prepare.sh
  build release product >&2
)
exec /usr/bin/python3 -B "$root/build/release/bin/demo" "$@"
