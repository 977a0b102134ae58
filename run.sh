#!/bin/bash
# Builds Sarvane and starts the launcher with the stand-in host.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh

build release product
exec build/release/bin/sarvane "$@"
