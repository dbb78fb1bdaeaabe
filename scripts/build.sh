#!/usr/bin/env bash
# Configures and builds a preset (default: "default"). Used by play and test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
