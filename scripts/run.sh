#!/usr/bin/env bash
# Builds the program and the simulator tool (korvelta_simtool beside it) and
# starts the program. KORVELTA_JOBS=<n> limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVELTA_TESTS=OFF
jobs=()
[ -n "${KORVELTA_JOBS:-}" ] && jobs=(-j "$KORVELTA_JOBS")
cmake --build build/release "${jobs[@]}"
exec build/release/korvelta
